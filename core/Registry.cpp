#include "core/Registry.h"

#include "core/NumberUtil.h"
#include "core/StringUtil.h"
#include "kit/tools/Lists.h"

CRegistry::CRegistry() : root(kit::RegRoot::currentUser) {}

RWCString CRegistry::trimKeyPath(RWCString path) const
{
    if (path.length() > 0 && path[path.length() - 1] == '\\')
        return dropLastChar(path);
    return path;
}

RWCString CRegistry::getValue(RWCString path)
{
    return kit::Registry::getValue(root, trimKeyPath(path)).value_or(RWCString());
}

bool CRegistry::setValue(RWCString path, RWCString text)
{
    return kit::Registry::setValue(root, trimKeyPath(path), text);
}

long CRegistry::getIntValue(RWCString path)
{
    return stringToLong(getValue(path));
}

bool CRegistry::setIntValue(RWCString path, int value)
{
    return setValue(path, intToString(value));
}

bool CRegistry::keyExists(RWCString path)
{
    return kit::Registry::keyExists(root, trimKeyPath(path));
}

bool CRegistry::deleteKey(RWCString path)
{
    return kit::Registry::deleteKey(root, trimKeyPath(path));
}

int CRegistry::enumSubKeys(RWCString path, RWCStringSlist& list)
{
    for (const RWCString& name : kit::Registry::subKeys(root, trimKeyPath(path)))
        list.append(new RWCString(name));
    return 1;
}

int CRegistry::collectLeafKeys(RWCString path, RWCStringSlist& list)
{
    for (const RWCString& leaf : kit::Registry::leafKeys(root, trimKeyPath(path)))
        list.append(new RWCString(leaf));
    return 1;
}

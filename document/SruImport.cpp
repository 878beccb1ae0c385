// Last year's SRU file into the open return: every value line goes to the field its form's map names,
// in the instance of its form heading; other fields stay as they are.

#include "document/VTSaveRetrieveEngine.h"

#include "document/DocumentFrame.h"
#include "document/PrivatePart.h"
#include "document/ReturnDocument.h"
#include "exchange/SieImport.h"
#include "exchange/SruParser.h"
#include "kit/ui/Gateway.h"
#include "kit/win/Paths.h"

int CVTSaveRetrieveEngine::importSru(const RWCString& fileName)
{
    CSieImport import;
    CSruParser parser(&import, fileName, 1);
    if (!parser.isReady()) {
        showBox("Kan inte öppna SRU filen " + kit::displayPath(fileName), kit::mb::Ok | kit::mb::IconStop);
        return 0;
    }
    int result = 0;
    cursor(enginecursor::Busy);
    status("Inläsning av värden från SRU fil pågår");
    if (!parser.parse()) {
        cursor(enginecursor::Arrow);
        showBox("Kan inte läsa SRU filen " + kit::displayPath(fileName), kit::mb::Ok | kit::mb::IconStop);
    } else {
        cursor(enginecursor::Arrow);
        status("Uppdaterar " + programName_ + " med värden från SRU fil " + RWCString(3, '\x7F'));
        result = transferSruValues(import);
        frame().showProjectDisplay();
        status("");
    }
    status("");
    return result;
}

int CVTSaveRetrieveEngine::transferSruValues(CSieImport& import)
{
    CPrivatePart& part = document_.privatePart;
    if (!import.getName().isNull())
        part.setNamn(import.getName());
    if (!import.getOrgNumber().isNull())
        part.setPersonalNo(import.getOrgNumber());
    // Each value goes to its field as read: the field keeps the decimals its type takes (N4's ratios
    // two), a whole-number field the value rounded.
    import.setRounding(0);
    import.forEachItem([this](int fieldId, int instance, double number, const RWCString& text) {
        setFieldValue(fieldId, instance, number, text);
    });
    status("");
    cursor(enginecursor::Arrow);
    return 1;
}

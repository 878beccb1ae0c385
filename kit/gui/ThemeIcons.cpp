#include "kit/gui/ThemeIconsImpl.h"

#include "kit/gui/Application.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QSaveFile>

#include <cstring>
#include <map>
#include <utility>

namespace kit::gui::themeicons {

namespace {

constexpr quint32 kMagic = 0x56544931; // "VTI1"

struct Store {
    bool read = false;
    QString theme; // the theme's name when the file was read
    bool writePosted = false;
    QString key;
    std::map<std::pair<QString, int>, QImage> images;
};

Store& store()
{
    static Store s;
    return s;
}

// What the pictures were drawn from: the themes by name, where they are looked for, and when each
// theme folder, its index and its icon cache last changed (an installed theme's icon cache is made
// again with every change of its pictures).
QString currentKey()
{
    QString key = QIcon::themeName() + QLatin1Char('|') + QIcon::fallbackThemeName();
    const QStringList themes{QIcon::themeName(), QIcon::fallbackThemeName(), QStringLiteral("hicolor")};
    for (const QString& path : QIcon::themeSearchPaths()) {
        key += QLatin1Char('|') + path;
        for (const QString& theme : themes) {
            if (theme.isEmpty())
                continue;
            for (const QString& entry : {QString(), QStringLiteral("/index.theme"), QStringLiteral("/icon-theme.cache")}) {
                const QFileInfo info(path + QLatin1Char('/') + theme + entry);
                if (info.exists())
                    key += QLatin1Char(':') + QString::number(info.lastModified().toMSecsSinceEpoch());
                else
                    key += QLatin1Char('-');
            }
        }
    }
    return key;
}

void readFile(Store& s)
{
    s.read = true;
    s.theme = QIcon::themeName();
    s.images.clear();
    s.key = currentKey();
    QFile f(cacheFile());
    if (!f.open(QIODevice::ReadOnly))
        return;
    QDataStream in(&f);
    quint32 magic = 0;
    QString key;
    quint32 count = 0;
    in >> magic >> key >> count;
    if (in.status() != QDataStream::Ok || magic != kMagic || key != s.key)
        return;
    for (quint32 i = 0; i < count; ++i) {
        QString name;
        qint32 size = 0, w = 0, h = 0;
        QByteArray bits;
        in >> name >> size >> w >> h >> bits;
        if (in.status() != QDataStream::Ok || w <= 0 || h <= 0 || w > 1024 || h > 1024 ||
            bits.size() != qsizetype(w) * h * 4)
            return;
        QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < h; ++y)
            std::memcpy(img.scanLine(y), bits.constData() + qsizetype(y) * w * 4, std::size_t(w) * 4);
        s.images[{name, size}] = std::move(img);
    }
}

void writeFile()
{
    Store& s = store();
    s.writePosted = false;
    const QString file = cacheFile();
    QDir().mkpath(QFileInfo(file).absolutePath());
    QSaveFile f(file);
    if (!f.open(QIODevice::WriteOnly))
        return;
    QDataStream out(&f);
    out << kMagic << s.key << quint32(s.images.size());
    for (const auto& [at, image] : s.images) {
        const QImage img = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QByteArray bits;
        bits.reserve(qsizetype(img.width()) * img.height() * 4);
        for (int y = 0; y < img.height(); ++y)
            bits.append(reinterpret_cast<const char*>(img.constScanLine(y)), qsizetype(img.width()) * 4);
        out << at.first << qint32(at.second) << qint32(img.width()) << qint32(img.height()) << bits;
    }
    if (out.status() == QDataStream::Ok)
        f.commit();
}

} // namespace

QString cacheFile()
{
    QString base = qEnvironmentVariable("XDG_CACHE_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.cache");
    return base + QStringLiteral("/veltoran/theme-icons");
}

std::optional<QImage> find(const QString& name, int size)
{
    Store& s = store();
    // The desktop may change its theme while the program runs.
    if (!s.read || s.theme != QIcon::themeName())
        readFile(s);
    const auto it = s.images.find({name, size});
    if (it == s.images.end())
        return std::nullopt;
    return it->second;
}

void keep(const QString& name, int size, const QImage& image)
{
    Store& s = store();
    if (!s.read || s.theme != QIcon::themeName())
        readFile(s);
    s.images[{name, size}] = image;
    if (!s.writePosted) {
        s.writePosted = true;
        postToGui(writeFile);
    }
}

void forget()
{
    Store& s = store();
    s.read = false;
    s.images.clear();
}

} // namespace kit::gui::themeicons

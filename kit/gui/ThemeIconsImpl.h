#pragma once
// The desktop theme's pictures as the program drew them, kept between runs. Finding a picture in an
// icon theme reads the theme's index and looks through its folders: a few milliseconds of every
// start for the toolbar alone. The pictures are kept in the user's cache folder under a key made of
// the theme's names, its search paths and the times its folders, index and icon cache last changed;
// a theme changed or chosen anew gives another key, and the kept pictures are dropped.

#include <QImage>
#include <QString>

#include <optional>

namespace kit::gui::themeicons {

// The kept picture of the name at the size, if the theme is still the one it was drawn from.
std::optional<QImage> find(const QString& name, int size);
// Keeps a drawn picture; the file is written from the loop, once for all pictures kept meanwhile.
void keep(const QString& name, int size, const QImage& image);
// The cache file (in $XDG_CACHE_HOME, else ~/.cache).
QString cacheFile();
// Forgets what was read, so the next find reads the file again (kit/gui/testing).
void forget();

} // namespace kit::gui::themeicons

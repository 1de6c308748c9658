#pragma once

#include "Site/SiteLayout.h"

#include <QByteArray>
#include <QString>

namespace Site {

// Reads a site file (JSON). A file that cannot be read, is not JSON or holds a bad entry is
// refused with the reason, the device and the field named; on failure out is untouched.
// Cost is linear in devices, doors and group doors.
bool LoadSiteFile(const QString& path, SiteLayout& out, QString& error);
// The same on the text of a file; path only names it in messages.
bool ParseSiteText(const QByteArray& text, const QString& path, SiteLayout& out, QString& error);

} // namespace Site

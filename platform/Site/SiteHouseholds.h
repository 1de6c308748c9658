#pragma once

#include "Site/SiteLayout.h"

#include <QJsonObject>
#include <QString>

namespace Site {

// Reads the site file's "households" into site (its devices read already): an organisation's
// name and its persons, each bound to an indoor station of the site. False with the reason
// (path names the file) for a household without a name or on a device that is not an indoor
// station of the site.
bool ReadHouseholds(const QJsonObject& root, const QString& path, SiteLayout& site, QString& error);

} // namespace Site

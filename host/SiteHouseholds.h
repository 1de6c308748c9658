#pragma once

#include "Site/SiteLayout.h"

#include <QByteArray>
#include <QString>

// On a fresh data folder (no "Doorward" database yet) writes the module's database with the
// site's households: their organisation and one person each, bound to an indoor station, so
// that the intercom page has households to call and to send notices to. The database is made
// as the module makes a fresh one; a folder with a database is left as it is. False with the
// reason when the database could not be written (nothing is left behind then). said tells
// what was done, empty when nothing was.
bool SeedHouseholds(const QByteArray& dataDir, const Site::HouseholdsLayout& households, QString& said, QString& error);

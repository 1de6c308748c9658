#pragma once

#include "Site/SiteLayout.h"

#include <QString>

class QObject;

// Gives a started module's fresh database the site's households: their organisation as the
// first, root organisation and one person each, bound to an indoor station, so that the intercom
// page has households to call and to send notices to. The module writes them through its own
// operations, in one transaction with a mark, so that a start killed at any moment leaves them
// all or none, and a folder is seeded once: never again after the operator changed or deleted
// them, nor when its database holds an organisation already. False with the reason when the
// module could not write them (nothing is stored then). said tells what was done, empty when
// nothing was.
bool SeedHouseholds(QObject* module, const Site::HouseholdsLayout& households, QString& said, QString& error);

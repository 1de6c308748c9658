/*
 * Hands the site's households to the module in one call: the persons become a list of maps, and
 * MakeFirstOrgnization is found by name at run time, so this code needs no header of the module.
 * The sign of its result decides what is reported.
 */
#include "SiteHouseholds.h"

#include <QObject>
#include <QVariantList>
#include <QVariantMap>

namespace {

// A person bound to an indoor device of its own (no room number behind a parent device).
constexpr int kBoundToIndoorDevice = 2;
// The Unit row that marks a database as seeded.
const char kSeededMark[] = "SiteHouseholds";

} // namespace

bool SeedHouseholds(QObject* module, const Site::HouseholdsLayout& households, QString& said, QString& error)
{
    said.clear();
    // Without persons the module is not called, even if the layout names an organisation.
    if (households.persons.empty())
        return true;
    QVariantList persons;
    for (const Site::HouseholdLayout& person : households.persons) {
        persons.append(QVariantMap{{QStringLiteral("name"), QString::fromStdString(person.name)},
                                   {QStringLiteral("bindDeviceType"), kBoundToIndoorDevice},
                                   {QStringLiteral("bindDeviceId"), QString::fromStdString(person.indoorStation)}});
    }
    int result = -1;
    // The name and the argument types must match the module's method exactly, or invokeMethod
    // returns false. The direct connection runs the method before the call returns, so result can
    // be read right after it.
    if (!QMetaObject::invokeMethod(module, "MakeFirstOrgnization", Qt::DirectConnection, Q_RETURN_ARG(int, result),
                                   Q_ARG(QString, QString::fromStdString(households.organisation)),
                                   Q_ARG(QVariantList, persons), Q_ARG(QString, QString::fromLatin1(kSeededMark)))) {
        error = QStringLiteral("cannot write the site's households: the module offers no way to");
        return false;
    }
    if (result < 0) {
        error = QStringLiteral("cannot write the site's households: the module did not store them");
        return false;
    }
    // A 0 is success with said left empty; the count in the text comes from the layout, not from
    // result.
    if (result > 0)
        said = QStringLiteral("A fresh data folder: the site's %1 households of \"%2\" are in the module's database.")
                   .arg(households.persons.size())
                   .arg(QString::fromStdString(households.organisation));
    return true;
}

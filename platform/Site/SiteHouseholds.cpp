#include "Site/SiteHouseholds.h"

#include <QJsonArray>

#include <unordered_set>

namespace Site {

bool ReadHouseholds(const QJsonObject& root, const QString& path, SiteLayout& site, QString& error)
{
    const QJsonValue value = root.value(QStringLiteral("households"));
    if (value.isUndefined())
        return true;
    if (!value.isObject()) {
        error = QStringLiteral("site file %1: \"households\" is not an object").arg(path);
        return false;
    }
    const QJsonObject households = value.toObject();
    HouseholdsLayout layout;
    layout.organisation = households.value(QStringLiteral("organisation")).toString().trimmed().toStdString();
    const QJsonArray persons = households.value(QStringLiteral("persons")).toArray();
    if (layout.organisation.empty() && !persons.isEmpty()) {
        error = QStringLiteral("site households have no \"organisation\"");
        return false;
    }
    std::unordered_set<std::string> indoorStations;
    for (const DeviceLayout& device : site.devices) {
        if (device.kind == "IndoorStation" || device.kind == "IntercomIndoor")
            indoorStations.insert(device.guid);
    }
    for (int i = 0; i < persons.size(); ++i) {
        const QJsonObject person = persons.at(i).toObject();
        HouseholdLayout h;
        h.name = person.value(QStringLiteral("name")).toString().trimmed().toStdString();
        h.indoorStation = person.value(QStringLiteral("indoorStation")).toString().toStdString();
        if (h.name.empty()) {
            error = QStringLiteral("site household %1 has no \"name\"").arg(i + 1);
            return false;
        }
        if (indoorStations.count(h.indoorStation) == 0) {
            error = QStringLiteral("site household %1: %2 is not an indoor station of the site")
                        .arg(QString::fromStdString(h.name), QString::fromStdString(h.indoorStation));
            return false;
        }
        layout.persons.push_back(std::move(h));
    }
    site.households = std::move(layout);
    return true;
}

} // namespace Site

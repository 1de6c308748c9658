#pragma once

#include <QHash>
#include <QString>

namespace Doorward {
namespace ScheduleListUtil {

// Refills index with the row of every record's GUID (guidOf gives it), after a change of list.
template <class List, class GuidOf> void RebuildRowIndex(QHash<QString, int>& index, const List& list, GuidOf guidOf)
{
    index.clear();
    index.reserve(list.size());
    for (int i = 0; i < list.size(); ++i)
        index.insert(guidOf(list[i]), i);
}

// Copies the record of guid (found through index) into out; false when no record has it.
template <class List, class Out>
bool CopyRecordOfGuid(const QHash<QString, int>& index, const List& list, const QString& guid, Out& out)
{
    const auto it = index.constFind(guid);
    if (it == index.constEnd())
        return false;
    out = list[it.value()];
    return true;
}

// True when no record of list carries name (nameOf gives a record's name).
template <class List, class NameOf> bool NoRecordNamed(const List& list, const QString& name, NameOf nameOf)
{
    for (const auto& record : list) {
        if (nameOf(record) == name)
            return false;
    }
    return true;
}

} // namespace ScheduleListUtil
} // namespace Doorward

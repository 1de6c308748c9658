#pragma once

#include <QString>
#include <string>

namespace Viewhub {

class CDBCheckOperation;

// Second base of a module's check: the data import the check calls when a file is older than
// its current layout, and the host's existence test. The check reaches it by a cross cast
// from CBaseDBCheckImpl. Slot 0 is ImportData; it is never deleted through this base.
class CDBCheckImplHelper {
public:
    // Carries the rows of the older file at sourcePath into the fresh file at targetPath;
    // false with the reason in msg.
    virtual bool ImportData(QString& msg, const std::string& sourcePath, const std::string& targetPath) = 0;

    CDBCheckImplHelper(const CDBCheckImplHelper&) = delete;
    CDBCheckImplHelper& operator=(const CDBCheckImplHelper&) = delete;

protected:
    CDBCheckImplHelper() = default;
    ~CDBCheckImplHelper() = default;

    // True when "<executable folder>/<dbName>" or "<executable folder>/maintain/<dbName>"
    // exists; otherwise false with msg set. The check learns from this call which database
    // it works on and where its message goes.
    bool CheckSingleDBExisted(QString& msg, const std::string& dbName);

private:
    friend class CDBCheckOperation;

    std::string m_strCheckedDBName;
    QString* m_pCheckMsg = nullptr;
};

} // namespace Viewhub

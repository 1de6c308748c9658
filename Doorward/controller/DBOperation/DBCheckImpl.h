#pragma once

#include "Viewhub/BaseDBCheckImpl.h"
#include "Viewhub/DBCheckImplHelper.h"

#include <QString>
#include <string>

namespace Doorward {

// The module's side of the host's start-up check of one database ("Doorward" or
// "VideoIntercom"), made for one check and run through Viewhub::CDBCheckOperation.
class CDBCheckImpl : public Viewhub::CBaseDBCheckImpl, public Viewhub::CDBCheckImplHelper {
public:
    explicit CDBCheckImpl(const std::string& dbName);
    ~CDBCheckImpl() override;

    bool CheckDBExisted() override;
    QString GetErrorMsg() override;
    // Carries the rows of the older file into the fresh one through the upgrade library.
    bool ImportData(QString& msg, const std::string& first, const std::string& second) override;

    // The version of the database as it is before the check: the copy waiting in "maintain/"
    // when there is one, else the file beside the executable, else 0.0.0.0.
    std::string GetMaintainDBVersion();

private:
    QString m_strMsg;
    std::string m_strDBName;
};

} // namespace Doorward

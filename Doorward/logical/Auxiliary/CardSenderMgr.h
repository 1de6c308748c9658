#pragma once

#include "logical/Auxiliary/SerialportMgr.h"
#include "logical/Database/ParamsConfigSession.h"

#include "Keel/Singleton.h"
#include "Swipedesk/Swipedesk.h"

#include <QMap>

namespace Doorward {

using ParamsConfigRow = ParamsConfigInfo;

// The desktop card issuer's settings (ParamsConfig type 1) and its tables of models,
// connections and card-number types.
class CCardSenderMgr : public CSerialportMgr, public Keel::CSingleton<CCardSenderMgr> {
    Q_OBJECT
    friend class Keel::CSingleton<CCardSenderMgr>;

public:
    static constexpr int kParamsType = 1;
    static constexpr int kModelCount = 4;

    QString GetReaderModelName(int index) const;
    int GetConnectType(int modelIndex) const;
    QString GetConnectTypeName(int connectType) const;
    int GetConnectTypeByName(const QString& name) const;
    QString GetCardNoTypeName(int cardNoType) const;

    // Reads the stored settings, storing the default row first when there is none.
    bool GetCardSenderInfo(Swipedesk::struCardReaderInfo& info);
    // Stores the settings; a missing row is added.
    bool SetCardSenderInfo(const Swipedesk::struCardReaderInfo& info);
    ParamsConfigRow GetDefaultCardSenderParams() const;
    bool ParseCardSenderParams(const ParamsConfigRow& row, Swipedesk::struCardReaderInfo& info) const;
    static std::string FormatCardSenderParams(const Swipedesk::struCardReaderInfo& info);

private:
    CCardSenderMgr();
    QMap<int, int> m_mapConnectType;
};

// Stores the content of the settings row of that type (empty device GUID): the row is changed
// when it exists and added when it does not, so a save never reports done over nothing.
bool StoreDeskParams(int paramsType, const std::string& content);
// The first row of that type; false when the table cannot be read, found false when none.
bool FindDeskParams(int paramsType, ParamsConfigRow& row, bool& found);

} // namespace Doorward

#pragma once

#include "logical/Auxiliary/CardSenderMgr.h"

#include "Ridgescan/Ridgescan.h"

namespace Doorward {

// The desktop fingerprint machine's settings (ParamsConfig type 2) and its models.
class CFingerprintMgr : public CSerialportMgr, public Keel::CSingleton<CFingerprintMgr> {
    Q_OBJECT
    friend class Keel::CSingleton<CFingerprintMgr>;

public:
    static constexpr int kParamsType = 2;

    // Not translated; empty outside 1-7.
    QString GetDeviceTypeName(int model) const;
    bool GetFingerprintInfo(Ridgescan::struRidgescanInfo& info);
    // Stores the settings; a missing row is added.
    bool SetFingerprintInfo(const Ridgescan::struRidgescanInfo& info);
    ParamsConfigRow GetDefaultFingerprintParams() const;
    bool ParseFingerprintParams(const ParamsConfigRow& row, Ridgescan::struRidgescanInfo& info) const;

private:
    CFingerprintMgr() = default;
};

} // namespace Doorward

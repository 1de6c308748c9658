#pragma once

#include "logical/ACSEvent/AlarmDisplayRecord.h"

#include "TesselGUIToolkit/TreeViewModel.h"

namespace Doorward {

// The table of access events: one row per event in display form, with the card holder's
// current name and the card identifier looked up by the card number.
class CAlarmDisplayModel : public TesselGUIToolkit::CTreeViewModel {
    Q_OBJECT

public:
    enum Role {
        EventIdRole = 1256,
        AlarmIdRole = 1257,
        HolderIdRole = 1258,
        PictureRole = 1259,
        PictureSourceRole = 1260,
        EventKindRole = 1261,
        SexRole = 1262,
        NationRole = 1263,
        BirthRole = 1264,
        AddressRole = 1265,
        AuthorityRole = 1266,
        ValidityRole = 1267,
        CameraRole = 1268,
        TimeRole = 1269,
        IdNameRole = 1270,
    };
    static constexpr int kRowLimit = 2100;

    explicit CAlarmDisplayModel(QObject* parent = nullptr);
    ~CAlarmDisplayModel() override;

    void Clear();
    void SetHolderLinkEnabled(bool enabled) { m_bHolderLink = enabled; }
    // Mode 0 inserts at the top (and trims the model to its limit), mode 1 appends.
    void AddRow(const AlarmDisplayRecord& record, int mode);

private:
    int m_nRowCounter = 0;
    bool m_bHolderLink = false;
};

} // namespace Doorward

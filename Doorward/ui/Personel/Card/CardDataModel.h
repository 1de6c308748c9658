#pragma once

#include "TesselGUIToolkit/TreeViewModel.h"

namespace TesselGUIToolkit {
class CTreeViewItem;
}

namespace Doorward {

struct CardInfo;

// The card tab's table: one row per card of the person, keyed by the card number in role 992
// of column 0.
class CCardDataModel : public TesselGUIToolkit::CTreeViewModel {
    Q_OBJECT

public:
    enum Column {
        ColIndex = 0,
        ColCardNo,
        ColFinger,
        ColFace,
        ColLifeTime,
        ColStatus,
        ColType,
        ColSmart,
        ColIdentifier,
        ColumnCount
    };
    static constexpr int kCardNoRole = 992;
    static constexpr int kFingerIconRole = 436;
    static constexpr int kFaceIconRole = 437;

    explicit CCardDataModel(QObject* parent = nullptr);

    void AppendCard(const CardInfo& card);
    // Rewrites the cells of the row from the record (number and key included).
    void FillRow(TesselGUIToolkit::CTreeViewItem* item, const CardInfo& card, bool withIndex);
    void SetFingerIcon(TesselGUIToolkit::CTreeViewItem* item, int fingers);
    void SetFaceIcon(TesselGUIToolkit::CTreeViewItem* item, bool bound);
    TesselGUIToolkit::CTreeViewItem* ItemAt(int row) const;
    QString RowCardNo(int row) const;
};

} // namespace Doorward

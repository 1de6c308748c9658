#pragma once

#include "TesselGUIToolkit/TreeViewModel.h"

#include <QStringList>

namespace Doorward {

struct CardInfo;

// The header every card table of the card screens carries: texts in role 0, left and
// vertically centred, and the toolkit's header flag on column 0.
void SetCardTableHeaders(TesselGUIToolkit::CTreeViewModel* model, const QStringList& headers);
// "yyyy-MM-dd hh:mm:ss-yyyy-MM-dd hh:mm:ss" of a card's validity.
QString CardLifeTimeText(int64_t effectiveDate, int64_t expireDate);

// The cards received in the add-card dialog, one row each.
class CCardResultModel : public TesselGUIToolkit::CTreeViewModel {
    Q_OBJECT

public:
    explicit CCardResultModel(QObject* parent = nullptr);
    void AppendCard(const CardInfo& card, bool smart);
};

} // namespace Doorward

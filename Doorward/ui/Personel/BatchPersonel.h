#pragma once

#include "TesselGUIToolkit/BaseDialogWithBottom.h"
#include "TesselGUIToolkit/SpinBox.h"

#include <QStringList>

#include <vector>

class QLabel;
class QStandardItemModel;

namespace Doorward {

// A numbered range of persons to add, and the fields copied from a template person.
class CBatchPersonel : public TesselGUIToolkit::CBaseDialogWithBottom {
    Q_OBJECT

public:
    CBatchPersonel(bool hasTemplate, QWidget* parent);

    void GetBatchData(QStringList& codes, std::vector<int>& fields) const;
    static QString GetFieldName(int no);
    TesselGUIToolkit::CSpinBox* StartBox() const { return m_pSpinBoxStart; }
    TesselGUIToolkit::CSpinBox* EndBox() const { return m_pSpinBoxEnd; }
    QStandardItemModel* FieldModel() const { return m_pFieldModel; }
    QLabel* Tip() const { return m_pLabelTip; }

public slots:
    void OnClickOk();

private:
    bool m_bHasTemplate = false;
    TesselGUIToolkit::CSpinBox* m_pSpinBoxStart = nullptr;
    TesselGUIToolkit::CSpinBox* m_pSpinBoxEnd = nullptr;
    QStandardItemModel* m_pFieldModel = nullptr;
    QLabel* m_pLabelTip = nullptr;
    QStringList m_codes;
    std::vector<int> m_fields;
};

} // namespace Doorward

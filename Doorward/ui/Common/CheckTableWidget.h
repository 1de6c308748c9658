#pragma once

#include "TesselGUIToolkit/TableWidget.h"

namespace Doorward {

// A toolkit table with a check box in column 0 of every row and in the header. Once given a
// maximum, it takes the header's box over and keeps the number of checked rows within it.
class CCheckTableWidget : public TesselGUIToolkit::CTableWidget {
    Q_OBJECT

public:
    explicit CCheckTableWidget(QWidget* parent = nullptr);
    ~CCheckTableWidget() override;

    void SetMaxCheckNum(int maximum);
    int GetMaxCheckNum() const { return m_iMaxCheckNum; }
    void UncheckAll();

public slots:
    void OnModelDataChanged(const QModelIndex& topleftIndex, const QModelIndex& rightbottom);
    void OnHeadClicked(Qt::CheckState checkState);

private:
    int m_iMaxCheckNum = -1;
};

} // namespace Doorward

#pragma once

#include "TesselGUIToolkit/BaseDialogWithBottom.h"

#include <QStringList>

class QListWidget;
class QLabel;

namespace Doorward {

// Lists the messages and totals of an import.
class COperationResultDlg : public TesselGUIToolkit::CBaseDialogWithBottom {
    Q_OBJECT

public:
    COperationResultDlg(const QStringList& lines, QWidget* parent);
    void SetFileName(const QString& name);
    QStringList Lines() const { return m_lines; }

private:
    QStringList m_lines;
    QListWidget* m_pList = nullptr;
    QLabel* m_pLabelFile = nullptr;
};

} // namespace Doorward

#pragma once

#include "TesselGUIToolkit/BaseDialogWithBottom.h"

#include <QPixmap>
#include <QStringList>

namespace TesselGUIToolkit {

// The toolkit's question and warning boxes.
class CWarningDlg : public CBaseDialogWithBottom {
    Q_OBJECT

public:
    CWarningDlg(QWidget* parent, const QString& title, const QStringList& lines, const QPixmap& pixmap, bool question);
    ~CWarningDlg() override;

    // A modal question: exactly 1 when the operator confirms, otherwise 0.
    static int CheckMessageInfo(const QString& title, const QString& text, QWidget* parent = nullptr,
                                const QPixmap& pixmap = QPixmap());
    // A modal warning; returns when it is closed.
    static void ShowMessageInfo(const QString& title, const QString& text, QWidget* parent = nullptr,
                                const QPixmap& pixmap = QPixmap());
    static void ShowMessageInfo(const QString& title, const QStringList& lines, QWidget* parent = nullptr,
                                const QPixmap& pixmap = QPixmap());
};

} // namespace TesselGUIToolkit

/*
 * Shows modal message boxes and questions through static calls that build the dialog on the stack
 * and block until it closes. In test mode no dialog is built: the message is recorded, and a
 * question takes its answer from the test's script. Each public call checks for the GUI thread
 * first.
 */
#include "TesselGUIToolkit/WarningDlg.h"

#include "TesselGUIToolkit/Testing.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QThread>

namespace TesselGUIToolkit {

namespace {

void AssertGuiThread()
{
    // Passes when no application object exists. Q_ASSERT_X is compiled out when QT_NO_DEBUG is
    // defined.
    Q_ASSERT_X(!qApp || QThread::currentThread() == qApp->thread(), "CWarningDlg",
               "message box shown off the GUI thread");
}

} // namespace

CWarningDlg::CWarningDlg(QWidget* parent, const QString& title, const QStringList& lines, const QPixmap& pixmap,
                         bool question)
    : CBaseDialogWithBottom(parent)
{
    setObjectName(QStringLiteral("CWarningDlg"));
    SetTitle(title);
    SetCloseBtnVisible(true);
    auto* layout = new QHBoxLayout(GetSetUpUiWidget());
    if (!pixmap.isNull()) {
        auto* icon = new QLabel(GetSetUpUiWidget());
        icon->setPixmap(pixmap);
        layout->addWidget(icon);
    }
    auto* text = new QLabel(lines.join(QLatin1Char('\n')), GetSetUpUiWidget());
    text->setObjectName(QStringLiteral("MessageText"));
    text->setWordWrap(true);
    // The stretch of 1 gives the text the width left beside the icon.
    layout->addWidget(text, 1);
    // Only a question has a second choice, so a plain message hides the cancel button.
    SetCancelBtnVisible(question);
    SetTipLabelVisible(false);
    setMinimumWidth(320);
}

CWarningDlg::~CWarningDlg() = default;

int CWarningDlg::CheckMessageInfo(const QString& title, const QString& text, QWidget* parent, const QPixmap& pixmap)
{
    AssertGuiThread();
    if (Testing::IsTestMode()) {
        Testing::detail::RecordMessage(
            {Testing::Message::Question, title, QStringList{text}, parent, pixmap.toImage()});
        int answer = 0;
        if (!Testing::detail::TakeAnswer(answer)) {
            Testing::detail::Fail(QStringLiteral("unscripted question \"%1\": %2").arg(title, text));
            // A question without a scripted answer counts as declined, so the calling code carries
            // on after the failure is recorded.
            return 0;
        }
        // Only 1 means yes; a scripted 2 gives 0.
        return answer == 1 ? 1 : 0;
    }
    CWarningDlg dialog(parent, title, QStringList{text}, pixmap, true);
    return dialog.exec() == QDialog::Accepted ? 1 : 0;
}

void CWarningDlg::ShowMessageInfo(const QString& title, const QString& text, QWidget* parent, const QPixmap& pixmap)
{
    ShowMessageInfo(title, QStringList{text}, parent, pixmap);
}

void CWarningDlg::ShowMessageInfo(const QString& title, const QStringList& lines, QWidget* parent,
                                  const QPixmap& pixmap)
{
    AssertGuiThread();
    if (Testing::IsTestMode()) {
        Testing::detail::RecordMessage({Testing::Message::Warning, title, lines, parent, pixmap.toImage()});
        return;
    }
    CWarningDlg dialog(parent, title, lines, pixmap, false);
    dialog.exec();
}

} // namespace TesselGUIToolkit

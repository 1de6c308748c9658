/*
 * Asks for a record name in a small dialog and closes with acceptance only when the name passes
 * two checks. The confirm button leads to OnConfirmClicked, which rejects an empty name, then asks
 * the manager whether the name is unique. The dialog stores nothing; after exec the caller reads
 * GetInputName and creates the record.
 */
#include "ui/Schedule/AddShowWidget.h"

#include "logical/Schedule/ScheduleTemplateMgr.h"

#include "Keel/Log.h"
#include "TesselGUIToolkit/GuiUtil.h"
#include "TesselGUIToolkit/InformationDlg.h"
#include "TesselGUIToolkit/RegExpValidator.h"
#include "TesselGUIToolkit/ValidateLineEditEx.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace Doorward {

namespace {
// Looks the text up at run time; the QT_TRANSLATE_NOOP around the literals lets the translation
// tools collect them.
QString Tr(const char* text)
{
    return QCoreApplication::translate("CAddShowWidget", text);
}
} // namespace

CAddShowWidget::CAddShowWidget(QWidget* parent, CScheduleTemplateMgr* pScheduleMgr)
    : TesselGUIToolkit::CBaseDialogWithBottom(parent), m_pScheduleMgr(pScheduleMgr)
{
    QWidget* host = GetSetUpUiWidget();
    host->setObjectName(QStringLiteral("AddShowWidget"));
    auto* grid = new QGridLayout(host);
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    m_pLabel = new QLabel(QCoreApplication::translate("AddShowWidget", "Label"), host);
    m_pLabel->setObjectName(QStringLiteral("m_pLabel"));
    m_pLineEditAdd = new TesselGUIToolkit::CValidateLineEditEx(host);
    m_pLineEditAdd->setObjectName(QStringLiteral("m_pLineEditAdd"));
    row->addWidget(m_pLabel);
    row->addWidget(m_pLineEditAdd);
    grid->addLayout(row, 0, 0);
    SetTitle(QCoreApplication::translate("AddShowWidget", "Schedule"));

    setFixedSize(400, 200);
    SetCloseBtnVisible(true);
    m_pLineEditAdd->setValidator(new TesselGUIToolkit::CRegExpValidator(32, this));
    // Cuts the button's direct link to accept; otherwise a click would close the dialog without
    // the checks.
    disconnect(GetConfirmBtn(), &QAbstractButton::clicked, this, &CAddShowWidget::accept);
    connect(GetConfirmBtn(), &QPushButton::clicked, this, &CAddShowWidget::OnConfirmClicked);
    m_pLineEditAdd->setFocus();
}

CAddShowWidget::~CAddShowWidget() = default;

// An input of "  Plan   A " gives "Plan A", and one of blanks gives an empty name, which
// OnConfirmClicked refuses.
QString CAddShowWidget::GetInputName() const
{
    return m_pLineEditAdd->text().simplified();
}

// The colon is added here, so callers pass the text without one.
void CAddShowWidget::SetLabelText(const QString& text)
{
    m_pLabel->setText(text + QStringLiteral(":"));
}

void CAddShowWidget::OnConfirmClicked()
{
    const QString name = GetInputName();
    QWidget* window = TesselGUIToolkit::GetIndependentWindow(this, nullptr);
    if (name.isEmpty()) {
        TesselGUIToolkit::CInformationDlg::ShowInformationAtScreenRightBottom(
            Tr(QT_TRANSLATE_NOOP("CAddShowWidget", "Name cannot be empty. Please enter again.")), window, false, false,
            false);
        return;
    }
    if (!m_pScheduleMgr) {
        // Uniqueness cannot be tested without a manager, so the dialog stays open and the reason
        // goes to the log.
        KLOG_ERROR("ACC", "[CAddShowWidget::OnConfirmClicked()] m_pScheduleMgr is NULL");
        return;
    }
    if (m_pScheduleMgr->IsNameUnique(name)) {
        accept();
        return;
    }
    TesselGUIToolkit::CInformationDlg::ShowInformationAtScreenRightBottom(
        Tr(QT_TRANSLATE_NOOP("CAddShowWidget", "The name is duplicated. Please enter again.")), window, false, false,
        false);
}

} // namespace Doorward

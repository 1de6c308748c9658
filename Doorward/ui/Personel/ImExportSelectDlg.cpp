#include "ui/Personel/ImExportSelectDlg.h"

#include "TesselGUIToolkit/ToolPushButton.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace Doorward {

namespace {

struct OptionLook {
    const char* text;
    const char* icon;
};

// The text and icon of an operation code; an unknown code has neither.
OptionLook LookOf(int option)
{
    static const OptionLook looks[] = {
        {QT_TRANSLATE_NOOP("CImExportSelectDlg", "Import personel"), "import_personel.png"},
        {QT_TRANSLATE_NOOP("CImExportSelectDlg", "Import face"), "import_face.png"},
        {QT_TRANSLATE_NOOP("CImExportSelectDlg", "Export personel"), "export_personel.png"},
        {QT_TRANSLATE_NOOP("CImExportSelectDlg", "Export face"), "export_face.png"},
    };
    return option >= 0 && option < 4 ? looks[option] : OptionLook{nullptr, nullptr};
}

QString TextOf(int option)
{
    const OptionLook look = LookOf(option);
    return look.text ? CImExportSelectDlg::tr(look.text) : QString();
}

QIcon IconOf(int option)
{
    const OptionLook look = LookOf(option);
    return look.icon ? QIcon(QStringLiteral(":/Orvane/Doorward/Images/Doorward/Doorward/Personel/") +
                             QLatin1String(look.icon))
                     : QIcon();
}

} // namespace

CImExportSelectDlg::CImExportSelectDlg(int firstOption, int secondOption, QWidget* parent)
    : TesselGUIToolkit::CBaseDialogWithBottom(parent), m_nFirstOption(firstOption), m_nSecondOption(secondOption)
{
    setObjectName(QStringLiteral("CImExportSelectDlg"));
    auto* column = new QVBoxLayout(GetSetUpUiWidget());
    auto* row = new QHBoxLayout;
    const auto button = [this](const char* name) {
        auto* b = new TesselGUIToolkit::CToolPushButton(GetSetUpUiWidget());
        b->setObjectName(QString::fromLatin1(name));
        b->setMinimumSize(76, 100);
        b->setIconSize(QSize(70, 70));
        b->setCheckable(true);
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        return b;
    };
    m_pButton_1 = button("m_pButton_1");
    m_pButton_2 = button("m_pButton_2");
    row->addStretch();
    row->addWidget(m_pButton_1);
    row->addSpacing(40);
    row->addWidget(m_pButton_2);
    row->addStretch();
    column->addLayout(row);
    m_pTipLabel = new QLabel(GetSetUpUiWidget());
    m_pTipLabel->setObjectName(QStringLiteral("m_pTipLabel"));
    m_pTipLabel->setAlignment(Qt::AlignCenter);
    column->addWidget(m_pTipLabel);
    InitUi();
    ReConnect(GetConfirmBtn(), &QAbstractButton::clicked, this, &CImExportSelectDlg::OnSaveBtnClicked);
    m_pButton_1->setText(TextOf(firstOption));
    m_pButton_1->setToolTip(TextOf(firstOption));
    m_pButton_2->setText(TextOf(secondOption));
    m_pButton_2->setToolTip(TextOf(secondOption));
}

void CImExportSelectDlg::InitUi()
{
    connect(m_pButton_1, &QAbstractButton::clicked, this, &CImExportSelectDlg::OnButtonClicked);
    connect(m_pButton_2, &QAbstractButton::clicked, this, &CImExportSelectDlg::OnButtonClicked);
    setFixedSize(400, 200);
    SetCloseBtnVisible(true);
    SetCancelBtnVisible(false);
    SetConfirmBtnVisible(false);
    for (TesselGUIToolkit::CToolPushButton* b : {m_pButton_1, m_pButton_2}) {
        b->setStyleSheet(QStringLiteral("QToolButton:focus{border:none;background:transparent;}"));
        b->setFocusPolicy(Qt::NoFocus);
    }
    m_pButton_1->setIcon(IconOf(m_nFirstOption));
    m_pButton_2->setIcon(IconOf(m_nSecondOption));
    m_pButton_1->setChecked(false);
    m_pButton_2->setChecked(false);
    m_pButton_1->clearFocus();
    m_pButton_2->clearFocus();
    SetTitle(tr("Select Option"));
}

int CImExportSelectDlg::GetSelectedType() const
{
    if (m_pButton_1->isChecked())
        return m_nFirstOption;
    if (m_pButton_2->isChecked())
        return m_nSecondOption;
    return 0;
}

void CImExportSelectDlg::OnButtonClicked()
{
    auto* clicked = qobject_cast<TesselGUIToolkit::CToolPushButton*>(sender());
    if (!clicked)
        return;
    // Only the clicked one counts as picked.
    m_pButton_1->setChecked(clicked == m_pButton_1);
    m_pButton_2->setChecked(clicked == m_pButton_2);
    accept();
}

void CImExportSelectDlg::OnSaveBtnClicked()
{
    accept();
}

} // namespace Doorward

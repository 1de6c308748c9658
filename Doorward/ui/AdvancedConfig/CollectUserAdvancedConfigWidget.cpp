/*
 * Turns a list of numeric function codes into eight check boxes and back. The constructor builds
 * the form and routes the confirm button to onApplySave; BoxOfCode is the one table that ties a
 * code to its box, and both directions go through it. A caller passes the present codes to
 * SetAdvancedFunctions before showing the dialog and fetches the choice with GetAdvancedFunctions
 * once it was accepted.
 */
#include "ui/AdvancedConfig/CollectUserAdvancedConfigWidget.h"

#include "TesselGUIToolkit/ObjectSingleton.h"
#include "Viewhub/PublicClientController.h"

#include <QCheckBox>
#include <QPushButton>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>

namespace Doorward {

namespace {
// The codes in the order the choice is read back.
constexpr int kCodeOrder[] = {3, 4, 5, 6, 7, 8, 10, 11};
} // namespace

void CollectUserAdvancedConfigForm::Setup(QWidget* widget)
{
    const auto text = [](const char* key) { return QCoreApplication::translate("collectUserAdvancedConfig", key); };
    gridLayout = new QGridLayout(widget);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(6);
    gridLayout->setContentsMargins(11, 11, 11, 11);
    m_pConfigGroupBox = new QGroupBox(widget);
    m_pConfigGroupBox->setObjectName(QStringLiteral("m_pConfigGroupBox"));
    m_pConfigGroupBox->setTitle(text("choosefunction"));
    gridLayout_2 = new QGridLayout(m_pConfigGroupBox);
    gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
    gridLayout_2->setSpacing(6);
    gridLayout_2->setContentsMargins(11, 11, 11, 11);
    int row = 0;
    // Each call takes the next grid row, so the order of the calls is the order on screen. It is
    // not the order of the codes: the box of code 10 stands fifth, above that of code 7.
    const auto box = [&](QCheckBox*& field, const char* name, const char* key) {
        field = new QCheckBox(m_pConfigGroupBox);
        field->setObjectName(QString::fromLatin1(name));
        field->setText(text(key));
        gridLayout_2->addWidget(field, row++, 0, 1, 1);
    };
    box(m_pFunFirstCardBox, "m_pFunFirstCardBox", "AdvancedFunFirstCard");
    box(m_pFunAntiBackBox, "m_pFunAntiBackBox", "AdvancedFunAntiBack");
    box(m_pFunCrossAntiBackBox, "m_pFunCrossAntiBackBox", "AdvancedFunCrossDeviceAntiBack");
    box(m_pFunInterLockBox, "m_pFunInterLockBox", "AdvancedFunInterLock");
    box(m_pFunWhiteListBox, "m_pFunWhiteListBox", "AdvancedFunWhiteList");
    box(m_pFunAuthPwdBox, "m_pFunAuthPwdBox", "AdvancedFunAuthPwd");
    box(m_pFunRelayPwdBox, "m_pFunRelayPwdBox", "AdvancedFunRelay");
    box(m_pFunBlackList, "m_pFunBlackList", "AdvancedFunBlackList");
    gridLayout->addWidget(m_pConfigGroupBox, 0, 0, 1, 1);
}

CollectUserAdvancedConfigWidget::CollectUserAdvancedConfigWidget(QWidget* parent)
    : TesselGUIToolkit::CBaseDialogWithBottom(parent)
{
    collectUserAdvancedConfig.Setup(GetSetUpUiWidget());
    CPublicClientController* host = TesselGUIToolkit::CObjectSingleton<CPublicClientController>::Instance();
    // Replaces the text Setup gave this box. Without a host object the second wording is used, as
    // for every language other than 1.
    collectUserAdvancedConfig.m_pFunWhiteListBox->setText(
        host && host->GetClientLanguage() == 1 ? tr("White List") : tr("Custom Wiegand"));
    setFixedSize(330, 500);
    SetCloseBtnVisible(true);
    ReConnect(GetConfirmBtn(), &QPushButton::clicked, this, &CollectUserAdvancedConfigWidget::onApplySave);
    SetTitle(tr("Advanced Settings"));
}

CollectUserAdvancedConfigWidget::~CollectUserAdvancedConfigWidget() = default;

// Code 9 has no box and yields null, which SetAdvancedFunctions skips. onApplySave uses the result
// unchecked, so a code added to kCodeOrder needs a case here as well.
QCheckBox* CollectUserAdvancedConfigWidget::BoxOfCode(int code) const
{
    const CollectUserAdvancedConfigForm& f = collectUserAdvancedConfig;
    switch (code) {
    case 3:
        return f.m_pFunFirstCardBox;
    case 4:
        return f.m_pFunAntiBackBox;
    case 5:
        return f.m_pFunCrossAntiBackBox;
    case 6:
        return f.m_pFunInterLockBox;
    case 7:
        return f.m_pFunAuthPwdBox;
    case 8:
        return f.m_pFunRelayPwdBox;
    case 10:
        return f.m_pFunWhiteListBox;
    case 11:
        return f.m_pFunBlackList;
    default:
        return nullptr;
    }
}

void CollectUserAdvancedConfigWidget::SetAdvancedFunctions(std::vector<int>& codes)
{
    for (int code : codes) {
        if (QCheckBox* box = BoxOfCode(code))
            box->setChecked(true);
    }
}

void CollectUserAdvancedConfigWidget::GetAdvancedFunctions(std::vector<int>& codes) const
{
    // Replaces whatever the caller's vector held. Only onApplySave fills the list, so before a
    // confirmation it is empty, whatever SetAdvancedFunctions was given.
    codes = m_vecAdvancedFunction;
}

void CollectUserAdvancedConfigWidget::onApplySave()
{
    // Emptied first so that a second confirmation does not add codes twice. With the boxes of
    // codes 10 and 3 checked the result is {3, 10}.
    m_vecAdvancedFunction.clear();
    for (int code : kCodeOrder) {
        if (BoxOfCode(code)->isChecked())
            m_vecAdvancedFunction.push_back(code);
    }
    QDialog::accept();
}

} // namespace Doorward

#include "ui/Personel/AddBatchOrgnization.h"

#include "ui/Personel/AddOrgnization.h"

#include "TesselGUIToolkit/ToolTip.h"

#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace Doorward {

CAddBatchOrgnization::CAddBatchOrgnization(QWidget* parent) : TesselGUIToolkit::CBaseDialogWithBottom(parent)
{
    setObjectName(QStringLiteral("uiBatchOrg"));
    SetCloseBtnVisible(true);
    resize(450, 265);
    SetTitle(tr("Add Orgnization in Batch"));
    SetCancelBtnVisible(false);
    auto* grid = new QGridLayout(GetSetUpUiWidget());
    const auto label = [this](const QString& text) { return new QLabel(text, GetSetUpUiWidget()); };
    const auto number = [this](const char* name, int top) {
        auto* e = new QLineEdit(GetSetUpUiWidget());
        e->setObjectName(QString::fromLatin1(name));
        e->setValidator(new QIntValidator(0, top, e));
        e->setToolTip(tr("Ranges from %1 to %2.").arg(0).arg(top));
        return e;
    };
    m_pEditEstateName = new QLineEdit(GetSetUpUiWidget());
    m_pEditEstateName->setObjectName(QStringLiteral("m_pEditEstateName"));
    m_pEditEstateName->setMaxLength(32);
    m_pEditEstateName->setValidator(NewOrgnizationNameValidator(this));
    m_pEditCommunity = number("m_pEditCommunity", 16);
    m_pEditBuidings = number("m_pEditBuidings", 256);
    m_pEditUnits = number("m_pEditUnits", 16);
    grid->addWidget(label(tr("Housing Estate Name") + QLatin1Char(':')), 0, 0);
    grid->addWidget(m_pEditEstateName, 0, 1, 1, 3);
    grid->addWidget(label(tr("Total Communities") + QLatin1Char(':')), 1, 0);
    grid->addWidget(m_pEditCommunity, 1, 1);
    grid->addWidget(label(tr("Each Community has") + QLatin1Char(':')), 1, 2);
    grid->addWidget(m_pEditBuidings, 1, 3);
    grid->addWidget(label(tr("Buildings")), 1, 4);
    grid->addWidget(label(tr("Each Building has") + QLatin1Char(':')), 2, 2);
    grid->addWidget(m_pEditUnits, 2, 3);
    grid->addWidget(label(tr("Units")), 2, 4);
    auto* note = label(QStringLiteral("<p><img src=\":/Orvane/Doorward/Images/Doorward/Doorward/Icon/prompt.png\"/> ") +
                       tr("When you add organizations for the first time, you can add them in batch.After that, you "
                          "can only add or edit them one by one.") +
                       QStringLiteral("</p>"));
    note->setWordWrap(true);
    grid->addWidget(note, 3, 0, 1, 5);
    ReConnect(GetConfirmBtn(), &QAbstractButton::clicked, this, &CAddBatchOrgnization::OnClickedAdd);
}

void CAddBatchOrgnization::OnClickedAdd()
{
    if (m_pEditEstateName->text().isEmpty()) {
        m_pEditEstateName->setFocus();
        TesselGUIToolkit::CToolTip::ShowText(m_pEditEstateName->mapToGlobal(QPoint(0, 0)), tr("Name can not be empty."),
                                             nullptr);
        return;
    }
    m_strEstateName = m_pEditEstateName->text();
    m_nCommunities = m_pEditCommunity->text().toInt();
    m_nBuildings = m_pEditBuidings->text().toInt();
    m_nUnits = m_pEditUnits->text().toInt();
    accept();
}

} // namespace Doorward

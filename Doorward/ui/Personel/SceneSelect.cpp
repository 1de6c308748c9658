#include "ui/Personel/SceneSelect.h"

#include "TesselGUIToolkit/ObjectSingleton.h"
#include "Viewhub/PublicClientController.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>

namespace Doorward {

namespace {
const char kIcons[] = ":/Orvane/Doorward/Images/Doorward/Doorward/Icon/";

QPixmap Picture(const char* name)
{
    return QPixmap(QString::fromLatin1(kIcons) + QString::fromLatin1(name));
}
} // namespace

CSceneSelect::CSceneSelect(QWidget* parent) : TesselGUIToolkit::CBaseDialogWithBottom(parent)
{
    setObjectName(QStringLiteral("uiSceneSelect"));
    SetCloseBtnVisible(false);
    SetCancelBtnVisible(false);
    auto* grid = new QGridLayout(GetSetUpUiWidget());
    grid->setObjectName(QStringLiteral("gridLayout"));
    const auto caption = [this](const QString& text) {
        auto* l = new QLabel(text, GetSetUpUiWidget());
        l->setAlignment(Qt::AlignCenter);
        l->setFixedHeight(23);
        return l;
    };
    grid->addWidget(caption(tr("Non Resident Mode")), 0, 0);
    grid->addWidget(caption(tr("Resident Mode")), 0, 1);
    m_pLabelCompany = new QLabel(GetSetUpUiWidget());
    m_pLabelCompany->setObjectName(QStringLiteral("m_pLabelCompany"));
    m_pLabelCompany->setToolTip(tr("Non Resident Mode"));
    m_pLabelHouse = new QLabel(GetSetUpUiWidget());
    m_pLabelHouse->setObjectName(QStringLiteral("m_pLabelHouse"));
    m_pLabelHouse->setToolTip(tr("Resident Mode"));
    for (QLabel* l : {m_pLabelCompany, m_pLabelHouse}) {
        l->setAlignment(Qt::AlignCenter);
        l->setMinimumSize(100, 100);
    }
    grid->addWidget(m_pLabelCompany, 1, 0);
    grid->addWidget(m_pLabelHouse, 1, 1);
    grid->setRowStretch(1, 1);
    const auto hint = [this, grid](int row, const QString& text) {
        auto* line = new QHBoxLayout;
        auto* icon = new QLabel(GetSetUpUiWidget());
        icon->setPixmap(Picture("prompt.png"));
        icon->setMaximumSize(16, 16);
        auto* label = new QLabel(text, GetSetUpUiWidget());
        label->setWordWrap(true);
        line->addWidget(icon);
        line->addWidget(label, 1);
        grid->addLayout(line, row, 0, 1, 2);
        return label;
    };
    hint(2, tr("If the scene is selected,can not change it."));
    const CPublicClientController* host = TesselGUIToolkit::CObjectSingleton<CPublicClientController>::Instance();
    m_pLabelTipText2 = hint(3, host && host->GetClientLanguage() == 1
                                   ? tr("In residence scene,please link a door station to the organization.You "
                                        "cannot set attendance rules for persons.")
                                   : tr("If you select Residence, you cannot set attendance rules when adding a "
                                        "person."));
    SetTitle(tr("Select Scene"));
    setFixedSize(330, 325);
    ReConnect(GetConfirmBtn(), &QAbstractButton::clicked, this, &CSceneSelect::OnClickedOk);
    ReConnect(GetCloseBtn(), &QAbstractButton::clicked, this, &CSceneSelect::OnClickedOk);
    ShowChoice();
}

void CSceneSelect::ShowChoice()
{
    m_pLabelCompany->setPixmap(Picture(m_nScene == 2 ? "nresidentSel.png" : "nresident.png"));
    m_pLabelHouse->setPixmap(Picture(m_nScene == 1 ? "residentSel.png" : "resident.png"));
}

void CSceneSelect::mousePressEvent(QMouseEvent* event)
{
    const auto inside = [this, event](QLabel* label) {
        const QRect r(label->mapTo(this, QPoint(0, 0)), label->size());
        const QPoint p = event->pos();
        return p.x() > r.left() && p.x() < r.right() && p.y() > r.top() && p.y() < r.bottom();
    };
    if (inside(m_pLabelHouse))
        m_nScene = 1;
    else if (inside(m_pLabelCompany))
        m_nScene = 2;
    else
        return TesselGUIToolkit::CBaseDialogWithBottom::mousePressEvent(event);
    ShowChoice();
}

void CSceneSelect::OnClickedOk()
{
    accept();
}

} // namespace Doorward

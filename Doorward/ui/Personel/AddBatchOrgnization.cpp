#include "ui/Personel/AddBatchOrgnization.h"

#include "ui/Personel/AddOrgnization.h"

#include "TesselGUIToolkit/IntValidator.h"
#include "TesselGUIToolkit/ToolTip.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace Doorward {

namespace {

// A count from 0 to its top. A number above the top is refused as it is typed: with nothing
// below 0 in range, more keys only make it larger. What may still become a count (a lone "+")
// stands as the toolkit lets it, and OK checks the range.
class CCountValidator : public TesselGUIToolkit::CIntValidator {
public:
    CCountValidator(int top, QObject* parent) : TesselGUIToolkit::CIntValidator(0, top, parent) {}

    State validate(QString& input, int& pos) const override
    {
        const State state = TesselGUIToolkit::CIntValidator::validate(input, pos);
        bool number = false;
        const qlonglong value = input.trimmed().toLongLong(&number, 10);
        return state == Intermediate && number && value > top() ? Invalid : state;
    }
};

} // namespace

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
        e->setValidator(new CCountValidator(top, e));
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
    for (QLineEdit* field : {m_pEditCommunity, m_pEditBuidings, m_pEditUnits}) {
        // An empty field is 0; anything else that stands is a count of its range or nothing.
        const auto* range = qobject_cast<const TesselGUIToolkit::CIntValidator*>(field->validator());
        if (field->text().isEmpty() || (range && range->IsInRange(field->text())))
            continue;
        field->setFocus();
        TesselGUIToolkit::CToolTip::ShowText(field->mapToGlobal(QPoint(0, 0)), field->toolTip(), nullptr);
        return;
    }
    m_strEstateName = m_pEditEstateName->text();
    m_nCommunities = m_pEditCommunity->text().toInt();
    m_nBuildings = m_pEditBuidings->text().toInt();
    m_nUnits = m_pEditUnits->text().toInt();
    accept();
}

} // namespace Doorward

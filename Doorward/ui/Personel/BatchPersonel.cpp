#include "ui/Personel/BatchPersonel.h"

#include "logical/Personel/PersonelManager.h"

#include "Keel/Singleton.h"
#include "TesselGUIToolkit/TreeView.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>

namespace Doorward {

CBatchPersonel::CBatchPersonel(bool hasTemplate, QWidget* parent)
    : TesselGUIToolkit::CBaseDialogWithBottom(parent), m_bHasTemplate(hasTemplate)
{
    setObjectName(QStringLiteral("uiBatchPersonel"));
    SetCloseBtnVisible(true);
    SetTitle(tr("Batch Add Personel"));
    setFixedSize(375, 355);
    QWidget* form = GetSetUpUiWidget();
    const auto label = [form](const char* name, const QString& text) {
        auto* l = new QLabel(text, form);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    auto* grid = new QGridLayout(form);
    grid->addWidget(label("label", tr("Personel ID")), 0, 0);
    grid->addWidget(label("label_3", tr("From ")), 0, 1);
    m_pSpinBoxStart = new TesselGUIToolkit::CSpinBox(form);
    m_pSpinBoxStart->setObjectName(QStringLiteral("m_pSpinBoxStart"));
    m_pSpinBoxEnd = new TesselGUIToolkit::CSpinBox(form);
    m_pSpinBoxEnd->setObjectName(QStringLiteral("m_pSpinBoxEnd"));
    for (QSpinBox* box : {m_pSpinBoxStart, m_pSpinBoxEnd}) {
        box->setRange(1, 10000);
        box->setMinimumWidth(60);
    }
    grid->addWidget(m_pSpinBoxStart, 0, 2);
    grid->addWidget(label("label_4", tr("To")), 0, 3);
    grid->addWidget(m_pSpinBoxEnd, 0, 4);
    grid->addWidget(label("label_2", tr("Select the fields to copy")), 1, 0, 1, 5);
    auto* fields = new TesselGUIToolkit::CTreeView(form);
    fields->setObjectName(QStringLiteral("m_pCopyFielder"));
    grid->addWidget(fields, 2, 0, 1, 5);
    m_pLabelTip = label("m_pLabelTip", QString());
    m_pLabelTip->setMinimumHeight(23);
    m_pLabelTip->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    m_pLabelTip->hide();
    grid->addWidget(m_pLabelTip, 3, 0, 1, 5);
    m_pFieldModel = new QStandardItemModel(this);
    if (hasTemplate) {
        const bool resident =
            Keel::CSingleton<CPersonelManager>::Instance()->GetScene() == CPersonelManager::kSceneResident;
        for (int no = 0; no <= 11; ++no) {
            if (no == 9 && resident)
                continue;
            auto* item = new QStandardItem(GetFieldName(no));
            item->setData(no, Qt::UserRole + 1);
            item->setCheckable(true);
            item->setCheckState(Qt::Checked);
            item->setEditable(false);
            m_pFieldModel->appendRow(item);
        }
        fields->setModel(m_pFieldModel);
        fields->header()->hide();
        // The one column takes the list's width, so that no field's name is cut.
        fields->header()->setStretchLastSection(true);
        fields->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    }
    ReConnect(GetConfirmBtn(), &QAbstractButton::clicked, this, &CBatchPersonel::OnClickOk);
    m_pSpinBoxStart->setFocus();
}

QString CBatchPersonel::GetFieldName(int no)
{
    static const char* const kNames[] = {
        "Orgnization", "Access Group",        "Gender",           "Credential",      "Job Title",     "Country", "City",
        "Education",   "Device Operate Role", "Attendance Rules", "Hire Start Date", "Hire End Date", "Card No."};
    return no >= 0 && no <= 12 ? tr(kNames[no]) : QString();
}

void CBatchPersonel::OnClickOk()
{
    if (m_pSpinBoxStart->value() > m_pSpinBoxEnd->value()) {
        m_pLabelTip->setText(tr("The personel ID is not correct."));
        m_pLabelTip->show();
        return;
    }
    m_codes.clear();
    m_fields.clear();
    for (int n = m_pSpinBoxStart->value(); n <= m_pSpinBoxEnd->value(); ++n)
        m_codes.append(QString::number(n));
    for (int r = 0; r < m_pFieldModel->rowCount(); ++r) {
        if (m_pFieldModel->item(r)->checkState() == Qt::Checked)
            m_fields.push_back(m_pFieldModel->item(r)->data(Qt::UserRole + 1).toInt());
    }
    if (m_bHasTemplate && m_fields.empty()) {
        m_pLabelTip->setText(tr("Please select the fields."));
        m_pLabelTip->show();
        return;
    }
    accept();
}

void CBatchPersonel::GetBatchData(QStringList& codes, std::vector<int>& fields) const
{
    codes = m_codes;
    fields = m_fields;
}

} // namespace Doorward

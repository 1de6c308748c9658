/*
 * Edits a fixed set of custom Wiegand card formats: the tree picks a format, the form shows its
 * lengths, check bits, output rules and hosts, and saving sends it to the hosts and stores it. A
 * tree row number doubles as the record's ID and as the index into m_stuCustomWiegand, the cache
 * of stored records that the form is compared with. LoadCustomWiegand moves a record into the
 * fields; SaveConfig runs CheckConfigValid, gathers the fields into m_stuEditParam, downloads if
 * asked, stores it and only then updates the cache. The output rules live in m_vecOutputRule,
 * whose first kSlots entries are mirrored by the slot widgets, so the list and the visible slots
 * have to change together. The bit limits depend on the check mode and total length; they are set
 * as validators while the form is edited and worked out again before saving.
 */
#include "ui/AdvancedConfig/CustomWiegandWidget.h"

#include "logical/HostPointerHolder.h"
#include "controller/Auxiliary/RunWithChaseDialog.h"
#include "controller/Personel/PersonelListModel.h"
#include "logical/PostToGui.h"
#include "ui/AdvancedConfig/ConfigPageParts.h"
#include "ui/AdvancedConfig/OutputConfigWidget.h"
#include "ui/Common/ControlToolWidget.h"
#include "ui/Common/DownLoadWidget.h"
#include "ui/Common/SelectedHostWidget.h"
#include "ui/Common/TreeViewWidget.h"

#include "Keel/Singleton.h"
#include "TesselGUIToolkit/CheckBox.h"
#include "TesselGUIToolkit/ComboBox.h"
#include "TesselGUIToolkit/InformationDlg.h"
#include "TesselGUIToolkit/IntValidator.h"
#include "TesselGUIToolkit/Label.h"
#include "TesselGUIToolkit/LineEdit.h"
#include "TesselGUIToolkit/PushButton.h"
#include "TesselGUIToolkit/StandardItem.h"
#include "TesselGUIToolkit/StandardItemModel.h"
#include "TesselGUIToolkit/ToolTip.h"
#include "TesselGUIToolkit/TreeView.h"
#include "TesselGUIToolkit/UiSingleton.h"
#include "TesselGUIToolkit/ValidateLineEdit.h"
#include "TesselGUIToolkit/WarningDlg.h"
#include "Viewhub/IACSDeviceManagerModel.h"
#include "Viewhub/InformationMgr.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QRegExp>
#include <QRegExpValidator>
#include <QVBoxLayout>

namespace Doorward {

namespace {

constexpr int kDeviceGuidRole = 715;
// Index into abyAbility; the constructor sets this entry to 1 in the ability request it gives to
// the device model.
constexpr int kCustomWiegandAbility = 9;

// Setup's texts are looked up under this literal context name, so a translation has to be filed
// under the same name to be found.
QString FormText(const char* text)
{
    return QCoreApplication::translate("CCustomWiegandWidget", text);
}

// Reads a field as a number after trimming it. A caller that must tell an empty field from a
// number has to test the text itself first, as CheckConfigValid does.
int Value(const QLineEdit* edit)
{
    return CPersonelListModel::StringToInt(edit->text().trimmed().toStdString());
}

// Shows a stored number, or an empty field for a value outside 1 to kBits. A record that was never
// filled in, with 0 in its numbers, therefore appears blank instead of as a row of zeros.
QString NumberText(int value)
{
    return value >= 1 && value <= WiegandBitMap::kBits ? QString::number(value) : QString();
}

// The tool tip of a failed field, at its top-left corner, with the focus moved there.
bool FieldFails(QWidget* field, const QString& text)
{
    field->setFocus();
    TesselGUIToolkit::CToolTip::ShowText(field->mapToGlobal(QPoint(0, 0)), text, field);
    return false;
}

} // namespace

// Claims the bits start to start + length - 1 for an owner. Returns 0 when they were all free, the
// owner of the first taken bit on a clash, and -1 for a range outside 1 to kBits or a negative
// owner. For example, after Occupy(2, 8, 1) has taken bits 2 to 9, Occupy(9, 4, 3) returns 1
// because bit 9 is taken. Owner 0 means a free bit, so a claim made with 0 leaves no trace.
int WiegandBitMap::Occupy(int start, int length, int owner)
{
    // Bits count from 1, and the last bit is start + length - 1: a range starting at 1 with length
    // kBits just fits, while one starting at 2 with that length is refused.
    if (start < 1 || start > kBits || length < 1 || start + length - 1 > kBits || owner < 0)
        return -1;
    // The whole range is tested before a bit is written, so a refused claim leaves the map as it
    // was.
    for (int bit = start; bit < start + length; ++bit) {
        if (owners[bit] != 0)
            return owners[bit];
    }
    for (int bit = start; bit < start + length; ++bit)
        owners[bit] = owner;
    return 0;
}

// Builds the controls and their layout only; apart from the texts set here, captions, validators
// and connections come from the constructor, which therefore has to call this first. The parity
// fields (rows 6 and 7) and the XOR fields (row 8) have grid rows of their own, so
// OnVerifyModeChanged can switch between them by visibility alone.
void CCustomWiegandWidgetForm::Setup(QWidget* page)
{
    const ConfigPageParts::Frame frame =
        ConfigPageParts::SetupFrame(page, "CCustomWiegandWidget", 1020, 666, "widget", "m_pCustomWGTree");
    m_pCustomWGTree = frame.tree;
    QWidget* show = frame.show;
    QVBoxLayout* main = frame.main;
    m_pToolWidget = new CControlToolWidget(show);
    m_pToolWidget->setObjectName(QStringLiteral("m_pToolWidget"));
    main->addWidget(m_pToolWidget);
    auto* form = new QGridLayout();
    form->setContentsMargins(8, 4, 8, 4);
    form->setHorizontalSpacing(8);
    main->addLayout(form);
    main->addStretch(1);

    const auto label = [show](const char* name) {
        auto* l = new TesselGUIToolkit::CLabel(show);
        l->setObjectName(QString::fromLatin1(name));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    const auto edit = [show](const char* name) {
        auto* e = new TesselGUIToolkit::CLineEdit(show);
        e->setObjectName(QString::fromLatin1(name));
        e->setFixedSize(120, 23);
        return e;
    };
    m_pEnableCheckBox = new TesselGUIToolkit::CCheckBox(show);
    m_pEnableCheckBox->setObjectName(QStringLiteral("m_pEnableCheckBox"));
    m_pEnableCheckBox->setText(FormText("Enable"));
    form->addWidget(m_pEnableCheckBox, 0, 1);
    m_pCustomNameLabel = label("m_pCustomNameLabel");
    m_pCustomNameLineEdit = edit("m_pCustomNameLineEdit");
    m_pCustomNameLineEdit->setFixedWidth(200);
    form->addWidget(m_pCustomNameLabel, 1, 0);
    form->addWidget(m_pCustomNameLineEdit, 1, 1, 1, 3, Qt::AlignLeft);
    m_pSelectHostLabel = label("m_pSelectHostLabel");
    m_pSelectHostPushButton = new TesselGUIToolkit::CPushButton(show);
    m_pSelectHostPushButton->setObjectName(QStringLiteral("m_pSelectHostPushButton"));
    m_pSelectHostPushButton->setText(FormText("Select Host"));
    form->addWidget(m_pSelectHostLabel, 2, 0);
    form->addWidget(m_pSelectHostPushButton, 2, 1, Qt::AlignLeft);
    m_pSelectedHostWidget = new CSelectedHostWidget(show);
    m_pSelectedHostWidget->setObjectName(QStringLiteral("m_pSelectedHostWidget"));
    m_pSelectedHostWidget->setMinimumHeight(60);
    form->addWidget(m_pSelectedHostWidget, 3, 1, 1, 6);
    m_pVerifyModeLabel = label("m_pVerifyModeLabel");
    m_pVerifyModeComb = new TesselGUIToolkit::CComboBox(show);
    m_pVerifyModeComb->setObjectName(QStringLiteral("m_pVerifyModeComb"));
    m_pVerifyModeComb->setFixedSize(200, 23);
    form->addWidget(m_pVerifyModeLabel, 4, 0);
    form->addWidget(m_pVerifyModeComb, 4, 1, 1, 3, Qt::AlignLeft);
    m_pLengthLabel = label("m_pLengthLabel");
    m_pLengthLineEdit = edit("m_pLengthLineEdit");
    form->addWidget(m_pLengthLabel, 5, 0);
    form->addWidget(m_pLengthLineEdit, 5, 1);
    m_pOddStartLabel = label("m_pOddStartLabel");
    m_pOddStartLineEdit = edit("m_pOddStartLineEdit");
    m_pOddLengthLabel = label("m_pOddLengthLabel");
    m_pOddLengthLineEdit = edit("m_pOddLengthLineEdit");
    m_pEvenStartLabel = label("m_pEvenStartLabel");
    m_pEvenStartLineEdit = edit("m_pEvenStartLineEdit");
    m_pEvenLengthLabel = label("m_pEvenLengthLabel");
    m_pEvenLengthLineEdit = edit("m_pEvenLengthLineEdit");
    form->addWidget(m_pOddStartLabel, 6, 0);
    form->addWidget(m_pOddStartLineEdit, 6, 1);
    form->addWidget(m_pOddLengthLabel, 6, 2);
    form->addWidget(m_pOddLengthLineEdit, 6, 3);
    form->addWidget(m_pEvenStartLabel, 7, 0);
    form->addWidget(m_pEvenStartLineEdit, 7, 1);
    form->addWidget(m_pEvenLengthLabel, 7, 2);
    form->addWidget(m_pEvenLengthLineEdit, 7, 3);
    m_pXorStartLabel = label("m_pXorStartLabel");
    m_pXorStartLineEdit = edit("m_pXorStartLineEdit");
    m_pXorLengthLabel = label("m_pXorLengthLabel");
    m_pXorLengthLineEdit = edit("m_pXorLengthLineEdit");
    m_pXorLengthSumLabel = label("m_pXorLengthSumLabel");
    m_pXorLengthSumLineEdit = edit("m_pXorLengthSumLineEdit");
    form->addWidget(m_pXorStartLabel, 8, 0);
    form->addWidget(m_pXorStartLineEdit, 8, 1);
    form->addWidget(m_pXorLengthLabel, 8, 2);
    form->addWidget(m_pXorLengthLineEdit, 8, 3);
    form->addWidget(m_pXorLengthSumLabel, 8, 4);
    form->addWidget(m_pXorLengthSumLineEdit, 8, 5);
    m_pOutputRuleLabel = label("m_pOutputRuleLabel");
    m_pOutputRulePushButton = new TesselGUIToolkit::CPushButton(show);
    m_pOutputRulePushButton->setObjectName(QStringLiteral("m_pOutputRulePushButton"));
    m_pOutputRulePushButton->setText(FormText("Config Rule"));
    form->addWidget(m_pOutputRuleLabel, 9, 0);
    form->addWidget(m_pOutputRulePushButton, 9, 1, Qt::AlignLeft);

    auto* slotRow = new QHBoxLayout();
    slotRow->setSpacing(8);
    // Each slot holds one output rule. The separator left of slot i is m_pLines[i - 1], so slot 0
    // has none and there is one separator fewer than there are slots.
    for (int i = 0; i < kSlots; ++i) {
        const QString n = QString::number(i + 1);
        if (i > 0) {
            auto* line = new QFrame(show);
            // The separators' object names start at line_3, because the first one is made at i =
            // 1; they do not match the index in m_pLines.
            line->setObjectName(QStringLiteral("line_%1").arg(i + 2));
            line->setFrameShape(QFrame::VLine);
            line->setFrameShadow(QFrame::Sunken);
            m_pLines[i - 1] = line;
            slotRow->addWidget(line);
        }
        auto* slot = new QGridLayout();
        const auto slotLabel = [&](const QString& name, const char* text) {
            auto* l = new TesselGUIToolkit::CLabel(show);
            l->setObjectName(name + n);
            // The rule name label is created without text, since its caption depends on the rule
            // that ShowRuleSlot puts into the slot.
            if (text)
                l->SetText(FormText(text));
            return l;
        };
        const auto slotEdit = [&](const QString& name) {
            auto* e = new TesselGUIToolkit::CValidateLineEdit(show);
            e->setObjectName(name + n);
            e->setFixedSize(60, 23);
            return e;
        };
        m_pRuleNameLabel[i] = slotLabel(QStringLiteral("m_pRuleNameLabel"), nullptr);
        m_pStartBitLabel[i] = slotLabel(QStringLiteral("m_pStartBitLabel"), "Start Bit");
        m_pRuleLengthLabel[i] = slotLabel(QStringLiteral("m_pRuleLengthLabel"), "Length");
        m_pDecimalDigitsLabel[i] = slotLabel(QStringLiteral("m_pDecimalDigitsLabel"), "Decimal digits");
        m_pStartBitLineEdit[i] = slotEdit(QStringLiteral("m_pStartBitLineEdit"));
        // The object name differs from the member name: slot 0 is "m_pLengthLineEdit1", while the
        // total length field has the same name without a digit. A lookup by object name has to
        // keep the two apart.
        m_pRuleLengthLineEdit[i] = slotEdit(QStringLiteral("m_pLengthLineEdit"));
        m_pDecimalDigitsLineEdit[i] = slotEdit(QStringLiteral("m_pDecimalDigitsLineEdit"));
        slot->addWidget(m_pRuleNameLabel[i], 0, 0, 1, 3);
        slot->addWidget(m_pStartBitLabel[i], 1, 0);
        slot->addWidget(m_pRuleLengthLabel[i], 1, 1);
        slot->addWidget(m_pDecimalDigitsLabel[i], 1, 2);
        slot->addWidget(m_pStartBitLineEdit[i], 2, 0);
        slot->addWidget(m_pRuleLengthLineEdit[i], 2, 1);
        slot->addWidget(m_pDecimalDigitsLineEdit[i], 2, 2);
        slotRow->addLayout(slot);
    }
    slotRow->addStretch(1);
    form->addLayout(slotRow, 10, 1, 1, 6);
    // Column 6 lies to the right of all the fields and takes the spare width, so the fields stay
    // together on the left.
    form->setColumnStretch(6, 1);
}

// Ends with format 0 loaded. The order matters: the combo box is filled before its signal is
// connected, and the tree gets its model before a row is made current.
CCustomWiegandWidget::CCustomWiegandWidget(QWidget* parent) : QWidget(parent)
{
    m_ui.Setup(this);
    // The box stays hidden and no signal of it is connected here; the page is enabled through
    // SetEnable and LoadCustomWiegand.
    m_ui.m_pEnableCheckBox->hide();
    const QString colon = tr(":");
    m_ui.m_pCustomNameLabel->SetText(tr("Custom Wiegand Name") + colon);
    m_ui.m_pSelectHostLabel->SetText(tr("Select Device") + colon);
    m_ui.m_pLengthLabel->SetText(tr("All Length") + QStringLiteral("(bit)") + colon);
    m_ui.m_pVerifyModeLabel->SetText(tr("Verify Mode") + colon);
    m_ui.m_pOddStartLabel->SetText(tr("Odd Start") + colon);
    m_ui.m_pOddLengthLabel->SetText(tr("Length") + colon);
    m_ui.m_pEvenStartLabel->SetText(tr("Even Start") + colon);
    m_ui.m_pEvenLengthLabel->SetText(tr("Length") + colon);
    m_ui.m_pXorStartLabel->SetText(tr("Xor Start") + colon);
    m_ui.m_pXorLengthLabel->SetText(tr("Per Length") + colon);
    m_ui.m_pXorLengthSumLabel->SetText(tr("Sum Length") + colon);
    m_ui.m_pOutputRuleLabel->SetText(tr("Output Rule") + colon);
    // The position of these entries is the stored CheckType: 0 for odd and even parity, 1 for XOR,
    // 2 for no check. Reordering them would change the meaning of records already stored. They are
    // added before currentIndexChanged is connected, because the first entry added changes the
    // index from -1 to 0 and would otherwise run OnVerifyModeChanged in the middle of the setup.
    m_ui.m_pVerifyModeComb->addItem(tr("Odd Even Check"));
    m_ui.m_pVerifyModeComb->addItem(tr("XOR Check"));
    m_ui.m_pVerifyModeComb->addItem(tr("Nothing"));

    m_ui.m_pCustomNameLineEdit->setValidator(
        new QRegExpValidator(QRegExp(QStringLiteral("^[0-9A-Za-z]+$")), m_ui.m_pCustomNameLineEdit));
    m_ui.m_pCustomNameLineEdit->setMaxLength(32);
    // These are the widest limits, valid before a total length is known; OnUpdateAllValidator
    // narrows all of them except the total length's own once there is one.
    for (QLineEdit* e :
         {static_cast<QLineEdit*>(m_ui.m_pLengthLineEdit), static_cast<QLineEdit*>(m_ui.m_pOddStartLineEdit),
          static_cast<QLineEdit*>(m_ui.m_pOddLengthLineEdit), static_cast<QLineEdit*>(m_ui.m_pEvenStartLineEdit),
          static_cast<QLineEdit*>(m_ui.m_pEvenLengthLineEdit), static_cast<QLineEdit*>(m_ui.m_pXorStartLineEdit),
          static_cast<QLineEdit*>(m_ui.m_pXorLengthLineEdit), static_cast<QLineEdit*>(m_ui.m_pXorLengthSumLineEdit)})
        SetRange(e, 1, WiegandBitMap::kBits);
    for (int i = 0; i < CCustomWiegandWidgetForm::kSlots; ++i) {
        SetRange(m_ui.m_pStartBitLineEdit[i], 1, WiegandBitMap::kBits);
        SetRange(m_ui.m_pRuleLengthLineEdit[i], 1, WiegandBitMap::kBits);
        SetRange(m_ui.m_pDecimalDigitsLineEdit[i], 1, kMaxDigits);
    }

    m_ui.m_pToolWidget->SetAddBtnHidden(true);
    m_ui.m_pToolWidget->SetDeleteBtnHidden(true);
    m_ui.m_pToolWidget->SetCopyToBtnHidden(true);
    m_ui.m_pToolWidget->SetSaveBtnEnabled(true);
    m_ui.m_pToolWidget->SetTitle(tr("Config Details"));
    m_ui.m_pCustomWGTree->SetTitle(tr("Custom Wiegand List"));
    m_ui.m_pCustomWGTree->HideSearchWidget();
    m_ui.m_pCustomWGTree->HideDownLoadBtn();

    Viewhub::ZebDeviceNodeParam filter;
    Viewhub::ControllerDeviceAbilityParam ability;
    ability.abyAbility[kCustomWiegandAbility] = 1;
    m_pDeviceModel = new Viewhub::CIACSDeviceManagerModel(
        filter, Keel::CSingleton<CHostPointerHolder>::Instance()->GetDeviceManager(), ability, this);
    m_pHostItemModel = new TesselGUIToolkit::CStandardItemModel(this);
    m_ui.m_pSelectedHostWidget->SetDeviceModel(m_pDeviceModel);

    connect(m_ui.m_pSelectedHostWidget, &CSelectedHostWidget::SignalSelectHostChanged, this,
            &CCustomWiegandWidget::OnSelectHostChanged);
    connect(m_ui.m_pToolWidget, &CControlToolWidget::SignalSaveBtnClicked, this,
            &CCustomWiegandWidget::OnSaveBtnClicked);
    connect(m_ui.m_pSelectHostPushButton, &QPushButton::clicked, this, &CCustomWiegandWidget::OnSelectHostBtnClicked);
    connect(m_ui.m_pOutputRulePushButton, &QPushButton::clicked, this, &CCustomWiegandWidget::OnOutputRuleBtnClicked);
    connect(m_ui.m_pVerifyModeComb, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CCustomWiegandWidget::OnVerifyModeChanged);
    connect(m_ui.m_pCustomWGTree, &CTreeViewWidget::SignalCurrentIndexChanged, this,
            &CCustomWiegandWidget::OnContrllerTreeItemChange);
    // Only the total length triggers a recalculation while typing. A changed start bit does not by
    // itself renew the limit of the length beside it, which is why CheckConfigValid derives the
    // limits afresh.
    connect(m_ui.m_pLengthLineEdit, &QLineEdit::textChanged, this, &CCustomWiegandWidget::OnUpdateAllValidator);
    // The download posts its result to the page's thread (PostToGui): a direct connection.
    connect(this, &CCustomWiegandWidget::SignalShowDownStatus, this, &CCustomWiegandWidget::OnShowDownSatus);

    m_pCustomWiegandModel = new TesselGUIToolkit::CStandardItemModel(this);
    m_pCustomWiegandModel->setColumnCount(1);
    // Row i stands for the record with ID i, so these rows must stay in this order and number
    // exactly kFormats.
    for (int i = 0; i < kFormats; ++i) {
        auto* item =
            new TesselGUIToolkit::CStandardItem(tr("Custom Wiegand") + QLatin1Char(' ') + QString::number(i + 1));
        item->setEditable(false);
        m_pCustomWiegandModel->insertRow(i, item);
    }
    m_ui.m_pCustomWGTree->SetModel(m_pCustomWiegandModel);
    m_ui.m_pCustomWGTree->GetTreeView()->SetColumnResizeToContents(0);
    HideRuleSlots();
    m_ui.m_pCustomWGTree->SetCurrentIndex(m_pCustomWiegandModel->index(0, 0));
    // m_curIndex is still invalid while SetCurrentIndex runs, so a change signal arriving then
    // makes IsConfigChanged return false and brings up no question about saving. The explicit load
    // afterwards fills the form whether or not the tree sent the signal.
    m_curIndex = m_pCustomWiegandModel->index(0, 0);
    LoadCustomWiegand(0);
}

CCustomWiegandWidget::~CCustomWiegandWidget() = default;

// Gives a field a new range and matching tool tip. This runs on each change of the total length,
// so the validator it replaces is deleted; otherwise they would pile up as children of the page
// until it closes. The text already in the field is left alone, even when it falls outside the new
// range.
void CCustomWiegandWidget::SetRange(QLineEdit* edit, int bottom, int top)
{
    auto* validator = new TesselGUIToolkit::CIntValidator(bottom, top, this);
    edit->setValidator(validator);
    edit->setToolTip(tr("Input range from %1 to %2").arg(bottom).arg(top));
    // The old validator is deleted only after the field has been given the new one, so the field
    // is not left pointing to a deleted object.
    auto found = m_mapValidators.find(edit);
    if (found != m_mapValidators.end() && found->second != validator)
        delete found->second;
    m_mapValidators[edit] = validator;
}

// Counts the integer validators that are direct children of the page. As SetRange keeps one per
// field, the number stays the same however often the ranges are recalculated. The name field's
// validator is of another type and belongs to the field, so it is not counted.
size_t CCustomWiegandWidget::OwnedValidatorCount() const
{
    return static_cast<size_t>(
        findChildren<TesselGUIToolkit::CIntValidator*>(QString(), Qt::FindDirectChildrenOnly).size());
}

// Delegates to the rule dialog, so that the slots, the overlap message and the dialog give a type
// the same name.
QString CCustomWiegandWidget::RuleName(int type)
{
    return COutputConfigWidget::RuleName(type);
}

// The separators are not included, so code that shows or hides a slot has to handle m_pLines as
// well. The slot has to lie within 0 to kSlots - 1, as it is not checked here.
std::vector<QWidget*> CCustomWiegandWidget::SlotWidgets(int slot) const
{
    return {m_ui.m_pRuleNameLabel[slot],        m_ui.m_pStartBitLabel[slot],    m_ui.m_pRuleLengthLabel[slot],
            m_ui.m_pDecimalDigitsLabel[slot],   m_ui.m_pStartBitLineEdit[slot], m_ui.m_pRuleLengthLineEdit[slot],
            m_ui.m_pDecimalDigitsLineEdit[slot]};
}

// Lists the controls that are enabled and disabled together. The host list is missing on purpose
// of its callers: both switch it through its own SetWidgetEnabled.
std::vector<QWidget*> CCustomWiegandWidget::FormControls() const
{
    std::vector<QWidget*> out = {
        m_ui.m_pCustomNameLabel,   m_ui.m_pCustomNameLineEdit,   m_ui.m_pSelectHostLabel, m_ui.m_pSelectHostPushButton,
        m_ui.m_pVerifyModeLabel,   m_ui.m_pVerifyModeComb,       m_ui.m_pLengthLabel,     m_ui.m_pLengthLineEdit,
        m_ui.m_pOddStartLabel,     m_ui.m_pOddStartLineEdit,     m_ui.m_pOddLengthLabel,  m_ui.m_pOddLengthLineEdit,
        m_ui.m_pEvenStartLabel,    m_ui.m_pEvenStartLineEdit,    m_ui.m_pEvenLengthLabel, m_ui.m_pEvenLengthLineEdit,
        m_ui.m_pXorStartLabel,     m_ui.m_pXorStartLineEdit,     m_ui.m_pXorLengthLabel,  m_ui.m_pXorLengthLineEdit,
        m_ui.m_pXorLengthSumLabel, m_ui.m_pXorLengthSumLineEdit, m_ui.m_pOutputRuleLabel, m_ui.m_pOutputRulePushButton,
        m_ui.m_pEnableCheckBox};
    for (int i = 0; i < CCustomWiegandWidgetForm::kSlots; ++i) {
        for (QWidget* w : SlotWidgets(i))
            out.push_back(w);
    }
    return out;
}

// Takes a check state rather than a flag: 0 disables and anything else enables. Unlike SetEnable
// it includes the labels and leaves m_bEditEnabled and the save button alone.
void CCustomWiegandWidget::OnEnableStateChanged(int iIndex)
{
    for (QWidget* w : FormControls())
        w->setEnabled(iIndex != 0);
    m_ui.m_pSelectedHostWidget->SetWidgetEnabled(iIndex != 0);
}

// Switches editing for the page as a whole. The flag outlasts the call: while it is false,
// LoadCustomWiegand does not enable the controls again and SaveConfig returns -1 at once. Labels
// are skipped, so the captions keep their normal look on a page that can only be read.
void CCustomWiegandWidget::SetEnable(bool bEnable)
{
    m_bEditEnabled = bEnable;
    for (QWidget* w : FormControls()) {
        if (!qobject_cast<TesselGUIToolkit::CLabel*>(w))
            w->setEnabled(bEnable);
    }
    m_ui.m_pSelectedHostWidget->SetWidgetEnabled(bEnable);
    m_ui.m_pToolWidget->SetSaveBtnEnabled(bEnable);
}

// Fills the form and the cache from the store. The row must lie within 0 to kFormats - 1, since it
// indexes the cache directly. Whatever was typed for the previous format is overwritten, so the
// question about saving has to come before this call.
void CCustomWiegandWidget::LoadCustomWiegand(int row)
{
    CustomWiegandParamStruct record;
    // A format with no stored record is loaded as a default one; the reset also discards anything
    // a failed query may have written into the record.
    if (!m_mgr.QueryCustomWiegandByID(row, record))
        record = CustomWiegandParamStruct();
    m_stuCustomWiegand[row] = record;
    m_vecSelectedHost = record.DeviceList;
    if (m_bEditEnabled)
        OnEnableStateChanged(1);
    m_ui.m_pCustomNameLineEdit->setText(QString::fromUtf8(record.NameCustomWiegand.c_str()));
    m_ui.m_pLengthLineEdit->setText(NumberText(record.TotalLength));
    m_ui.m_pOddStartLineEdit->setText(NumberText(record.OddBeginBit));
    m_ui.m_pOddLengthLineEdit->setText(NumberText(record.OddLength));
    m_ui.m_pEvenStartLineEdit->setText(NumberText(record.EvenBeginBit));
    m_ui.m_pEvenLengthLineEdit->setText(NumberText(record.EvenLength));
    m_ui.m_pXorStartLineEdit->setText(NumberText(record.XorBeginBit));
    m_ui.m_pXorLengthLineEdit->setText(NumberText(record.XorPerLength));
    m_ui.m_pXorLengthSumLineEdit->setText(NumberText(record.XorTotalLength));
    // setCurrentIndex signals only when the index really changes. Blocking the signal and calling
    // the handler directly makes it run exactly once in either case, after the fields it reads
    // have been filled.
    m_ui.m_pVerifyModeComb->blockSignals(true);
    // A CheckType outside 0 to 2 is shown as 2, no check.
    m_ui.m_pVerifyModeComb->setCurrentIndex(record.CheckType >= 0 && record.CheckType <= 2 ? record.CheckType : 2);
    m_ui.m_pVerifyModeComb->blockSignals(false);
    OnVerifyModeChanged(m_ui.m_pVerifyModeComb->currentIndex());
    // This empties m_vecOutputRule too, so it has to come before the new rules are assigned.
    ClearRuleSlots();
    m_vecOutputRule = record.OutputRules;
    for (size_t i = 0; i < m_vecOutputRule.size(); ++i)
        ShowRuleSlot(static_cast<int>(i), m_vecOutputRule[i]);
    m_ui.m_pSelectedHostWidget->SetHosts(m_vecSelectedHost);
}

// Puts one rule into its slot and makes the slot visible. A rule whose position is beyond the last
// slot is ignored here and exists only in m_vecOutputRule.
void CCustomWiegandWidget::ShowRuleSlot(int slot, const CustomWiegandOutputRuleStruct& rule)
{
    if (slot < 0 || slot >= CCustomWiegandWidgetForm::kSlots)
        return;
    m_ui.m_pRuleNameLabel[slot]->SetText(RuleName(rule.OutputType));
    for (QWidget* w : SlotWidgets(slot))
        w->show();
    if (slot > 0)
        m_ui.m_pLines[slot - 1]->show();
    m_ui.m_pStartBitLineEdit[slot]->setText(NumberText(rule.BeginBit));
    m_ui.m_pRuleLengthLineEdit[slot]->setText(NumberText(rule.RuleLength));
    m_ui.m_pDecimalDigitsLineEdit[slot]->setText(NumberText(rule.DecimalDigits));
}

// Changes visibility only: m_vecOutputRule and the texts in the fields stay, so the caller has to
// show the slots in use again.
void CCustomWiegandWidget::HideRuleSlots()
{
    for (int i = 0; i < CCustomWiegandWidgetForm::kSlots; ++i) {
        for (QWidget* w : SlotWidgets(i))
            w->hide();
    }
    for (QFrame* line : m_ui.m_pLines)
        line->hide();
}

// Forgets the rules as well as hiding them. The number fields keep their old texts, which does no
// harm to a later load because ShowRuleSlot overwrites all three before they are read.
void CCustomWiegandWidget::ClearRuleSlots()
{
    m_vecOutputRule.clear();
    for (TesselGUIToolkit::CLabel* label : m_ui.m_pRuleNameLabel)
        label->SetText(QString());
    HideRuleSlots();
}

// Combines the types from m_vecOutputRule with the numbers typed in the slots, and writes the
// result back to m_vecOutputRule too. The argument must not be m_vecOutputRule itself: clearing it
// first would leave the loop nothing to read.
void CCustomWiegandWidget::GetRulesFromEdits(std::vector<CustomWiegandOutputRuleStruct>& rules)
{
    rules.clear();
    for (size_t i = 0; i < m_vecOutputRule.size(); ++i) {
        CustomWiegandOutputRuleStruct rule;
        rule.OutputType = m_vecOutputRule[i].OutputType;
        // A rule past the last slot has no fields to read, so only its type is carried over.
        if (i < static_cast<size_t>(CCustomWiegandWidgetForm::kSlots)) {
            rule.BeginBit = Value(m_ui.m_pStartBitLineEdit[i]);
            rule.RuleLength = Value(m_ui.m_pRuleLengthLineEdit[i]);
            rule.DecimalDigits = Value(m_ui.m_pDecimalDigitsLineEdit[i]);
        }
        rules.push_back(rule);
    }
    m_vecOutputRule = rules;
}

// Shows the fields of the chosen mode and renews the limits. Fields of the other modes are hidden
// but not cleared, so switching back brings their numbers up again.
void CCustomWiegandWidget::OnVerifyModeChanged(int iIndex)
{
    // The smallest total that leaves a bit for data. With parity the first and last bits are set
    // apart, so 3 leaves bit 2; with XOR at least one check bit follows the data, so 2 leaves bit
    // 1. Only the tool tip changes here: the field's validator still starts at 1, because SetRange
    // is not called for it.
    const int lower = iIndex == 0 ? 3 : iIndex == 1 ? 2 : 1;
    m_ui.m_pLengthLineEdit->setToolTip(tr("Input range from %1 to %2").arg(lower).arg(WiegandBitMap::kBits));
    const bool odd = iIndex == 0;
    const bool xorCheck = iIndex == 1;
    for (QWidget* w :
         {static_cast<QWidget*>(m_ui.m_pOddStartLabel), static_cast<QWidget*>(m_ui.m_pOddStartLineEdit),
          static_cast<QWidget*>(m_ui.m_pOddLengthLabel), static_cast<QWidget*>(m_ui.m_pOddLengthLineEdit),
          static_cast<QWidget*>(m_ui.m_pEvenStartLabel), static_cast<QWidget*>(m_ui.m_pEvenStartLineEdit),
          static_cast<QWidget*>(m_ui.m_pEvenLengthLabel), static_cast<QWidget*>(m_ui.m_pEvenLengthLineEdit)})
        w->setVisible(odd);
    for (QWidget* w :
         {static_cast<QWidget*>(m_ui.m_pXorStartLabel), static_cast<QWidget*>(m_ui.m_pXorStartLineEdit),
          static_cast<QWidget*>(m_ui.m_pXorLengthLabel), static_cast<QWidget*>(m_ui.m_pXorLengthLineEdit),
          static_cast<QWidget*>(m_ui.m_pXorLengthSumLabel), static_cast<QWidget*>(m_ui.m_pXorLengthSumLineEdit)})
        w->setVisible(xorCheck);
    const QString total = m_ui.m_pLengthLineEdit->text().trimmed();
    if (!total.isEmpty())
        OnUpdateAllValidator(total);
}

// Derives the ranges of the fields from the total length and the numbers now in the form. first
// and last bound the bits that output rules may use. An empty total leaves the previous ranges in
// force.
void CCustomWiegandWidget::OnUpdateAllValidator(QString text)
{
    if (text.trimmed().isEmpty())
        return;
    const int total = CPersonelListModel::StringToInt(text.trimmed().toStdString());
    int first = 1;
    int last = total;
    switch (m_ui.m_pVerifyModeComb->currentIndex()) {
    case 1: {
        // With a total of 32, a start of 1 and 8 bits per group, the group length may be 1 to 31
        // and the sum 1 to 32 - 1 - 8 + 1 = 24. The last 8 bits are kept out of the rules, so last
        // becomes 24.
        const int start = Value(m_ui.m_pXorStartLineEdit);
        const int per = Value(m_ui.m_pXorLengthLineEdit);
        SetRange(m_ui.m_pXorStartLineEdit, 1, total - 1);
        SetRange(m_ui.m_pXorLengthLineEdit, 1, total - start);
        SetRange(m_ui.m_pXorLengthSumLineEdit, 1, total - start - per + 1);
        last = total - per;
        break;
    }
    case 0:
        // With a total of 26 both starts may be 2 to 25, and a start of 2 allows a length of 1 to
        // 24, which ends at bit 25. Bits 1 and 26 stay outside the parity ranges and the output
        // rules alike.
        SetRange(m_ui.m_pOddStartLineEdit, 2, total - 1);
        SetRange(m_ui.m_pOddLengthLineEdit, 1, total - Value(m_ui.m_pOddStartLineEdit));
        SetRange(m_ui.m_pEvenStartLineEdit, 2, total - 1);
        SetRange(m_ui.m_pEvenLengthLineEdit, 1, total - Value(m_ui.m_pEvenStartLineEdit));
        first = 2;
        last = total - 1;
        break;
    default:
        break;
    }
    // There may be more rules than slots, and the widget arrays end at kSlots.
    const int slotCount = std::min<int>(CCustomWiegandWidgetForm::kSlots, static_cast<int>(m_vecOutputRule.size()));
    for (int i = 0; i < slotCount; ++i) {
        SetRange(m_ui.m_pStartBitLineEdit[i], first, last);
        // The + 1 counts the start bit itself: with last = 25 and a start of 10, bits 10 to 25
        // give a length of at most 16.
        SetRange(m_ui.m_pRuleLengthLineEdit[i], 1, last - Value(m_ui.m_pStartBitLineEdit[i]) + 1);
        SetRange(m_ui.m_pDecimalDigitsLineEdit[i], 1, kMaxDigits);
    }
}

// Claims a rule's bits in the map; returns 0 when they were free and -1 otherwise. On an overlap
// it names the rule already there. A range that the map itself refuses also gives -1, but without
// a tool tip.
int CCustomWiegandWidget::CheckRuleRange(WiegandBitMap& map, QLineEdit* start, QLineEdit* length, int owner)
{
    const int result = map.Occupy(Value(start), Value(length), owner);
    if (result <= 0)
        return result;
    // Owners are stored as the output type plus 1, because 0 marks a free bit; subtracting 1 gives
    // the type back. A result of 1 thus means a clash with the rule of type 0.
    FieldFails(start, tr("With %1 range overlap!").arg(RuleName(result - 1)));
    return -1;
}

// Checks the whole form and stops at the first failure, which it reports by a tool tip on the
// field or a message. The validators are not enough: they allow unfinished input, and a field
// filled in earlier keeps its text when its range shrinks. The limits are therefore calculated
// here from the current numbers, by the same formulas as in OnUpdateAllValidator.
bool CCustomWiegandWidget::CheckConfigValid()
{
    const QString empty = tr("Parameter cannot be empty.");
    const auto range = [this](QLineEdit* edit, int bottom, int top) {
        const int value = Value(edit);
        if (value >= bottom && value <= top)
            return true;
        return FieldFails(edit, tr("Input range from %1 to %2").arg(bottom).arg(top));
    };
    // Tests for empty text before the range, so a blank field gets the message about a missing
    // value instead of one about limits.
    const auto field = [&](QLineEdit* edit, int bottom, int top) {
        if (edit->text().trimmed().isEmpty())
            return FieldFails(edit, empty);
        return range(edit, bottom, top);
    };
    if (m_ui.m_pCustomNameLineEdit->text().trimmed().isEmpty())
        return FieldFails(m_ui.m_pCustomNameLineEdit, empty);
    if (m_ui.m_pLengthLineEdit->text().trimmed().isEmpty())
        return FieldFails(m_ui.m_pLengthLineEdit, empty);
    const int total = Value(m_ui.m_pLengthLineEdit);
    int first = 1;
    int last = total;
    switch (m_ui.m_pVerifyModeComb->currentIndex()) {
    case 0:
        // The order of these tests matters: each limit is built from numbers that the tests before
        // it have already accepted, and || stops at the first failure, so no length is judged
        // against a bad start.
        if (!range(m_ui.m_pLengthLineEdit, 3, WiegandBitMap::kBits) || !field(m_ui.m_pOddStartLineEdit, 2, total - 1) ||
            !field(m_ui.m_pOddLengthLineEdit, 1, total - Value(m_ui.m_pOddStartLineEdit)) ||
            !field(m_ui.m_pEvenStartLineEdit, 2, total - 1) ||
            !field(m_ui.m_pEvenLengthLineEdit, 1, total - Value(m_ui.m_pEvenStartLineEdit)))
            return false;
        first = 2;
        last = total - 1;
        break;
    case 1: {
        if (!range(m_ui.m_pLengthLineEdit, 2, WiegandBitMap::kBits) || !field(m_ui.m_pXorStartLineEdit, 1, total - 1))
            return false;
        const int start = Value(m_ui.m_pXorStartLineEdit);
        if (!field(m_ui.m_pXorLengthLineEdit, 1, total - start))
            return false;
        const int per = Value(m_ui.m_pXorLengthLineEdit);
        if (!field(m_ui.m_pXorLengthSumLineEdit, 1, total - start - per + 1))
            return false;
        last = total - per;
        break;
    }
    default:
        break;
    }
    if (m_vecOutputRule.empty()) {
        TesselGUIToolkit::CInformationDlg::ShowInformationAtScreenRightBottom(tr("Please Add An Output Rule!"), this);
        return false;
    }
    // The map lives for one check and holds only the output rules. Parity and XOR ranges are not
    // entered, since they may cover the same bits as the data they protect.
    WiegandBitMap map;
    int digits = 0;
    const int slotCount = std::min<int>(CCustomWiegandWidgetForm::kSlots, static_cast<int>(m_vecOutputRule.size()));
    for (int i = 0; i < slotCount; ++i) {
        QLineEdit* start = m_ui.m_pStartBitLineEdit[i];
        QLineEdit* length = m_ui.m_pRuleLengthLineEdit[i];
        if (!field(start, first, last) || !field(length, 1, last - Value(start) + 1) ||
            !field(m_ui.m_pDecimalDigitsLineEdit[i], 1, kMaxDigits))
            return false;
        digits += Value(m_ui.m_pDecimalDigitsLineEdit[i]);
        // The + 1 keeps type 0 apart from the map's mark for a free bit. Two rules of the same
        // type are also caught when they overlap, as the taken bit is not 0.
        if (CheckRuleRange(map, start, length, m_vecOutputRule[i].OutputType + 1) != 0)
            return false;
    }
    // The limit applies twice: to each rule on its own above, and here to the digits of all slots
    // together. The message spells out its number, so a change of kMaxDigits has to be made in
    // that text as well.
    if (digits > kMaxDigits) {
        TesselGUIToolkit::CInformationDlg::ShowInformationAtScreenRightBottom(
            tr("The Sum CardLen is not more than 20!"), this);
        return false;
    }
    return true;
}

// Compares the form with the cached record of the current row, not with the store. It is not a
// pure query: when it reaches the rules, GetRulesFromEdits copies the typed numbers into
// m_vecOutputRule.
bool CCustomWiegandWidget::IsConfigChanged()
{
    if (!m_curIndex.isValid())
        return false;
    const CustomWiegandParamStruct& stored = m_stuCustomWiegand[m_curIndex.row()];
    if (m_ui.m_pCustomNameLineEdit->text().trimmed() != QString::fromUtf8(stored.NameCustomWiegand.c_str()) ||
        Value(m_ui.m_pLengthLineEdit) != stored.TotalLength ||
        m_ui.m_pVerifyModeComb->currentIndex() != stored.CheckType)
        return true;
    const std::pair<QLineEdit*, int> parity[] = {
        {m_ui.m_pOddStartLineEdit, stored.OddBeginBit},       {m_ui.m_pOddLengthLineEdit, stored.OddLength},
        {m_ui.m_pEvenStartLineEdit, stored.EvenBeginBit},     {m_ui.m_pEvenLengthLineEdit, stored.EvenLength},
        {m_ui.m_pXorStartLineEdit, stored.XorBeginBit},       {m_ui.m_pXorLengthLineEdit, stored.XorPerLength},
        {m_ui.m_pXorLengthSumLineEdit, stored.XorTotalLength}};
    for (const auto& p : parity) {
        if (Value(p.first) != p.second)
            return true;
    }
    // The order counts: the same hosts listed in another sequence are taken as a change.
    if (m_vecSelectedHost != stored.DeviceList)
        return true;
    std::vector<CustomWiegandOutputRuleStruct> rules;
    GetRulesFromEdits(rules);
    if (rules.size() != stored.OutputRules.size())
        return true;
    for (size_t i = 0; i < rules.size(); ++i) {
        const CustomWiegandOutputRuleStruct& a = rules[i];
        const CustomWiegandOutputRuleStruct& b = stored.OutputRules[i];
        if (a.OutputType != b.OutputType || a.BeginBit != b.BeginBit || a.RuleLength != b.RuleLength ||
            a.DecimalDigits != b.DecimalDigits)
            return true;
    }
    return false;
}

// Returns 0 once the record is stored and -1 if editing is off, the form is invalid, no row is
// given or storing fails. The result of a download has no part in it: the record is stored
// whatever the devices answered, and OnShowDownSatus reports the download on its own.
int CCustomWiegandWidget::SaveConfig(bool bDownload)
{
    if (!m_bEditEnabled || !CheckConfigValid())
        return -1;
    int row = -1;
    // The save button stores under the row selected in the tree. When the user leaves a row, the
    // tree has already moved on, so the row being left has to come from m_curIndex; using the
    // selection would write the old form over the newly chosen format.
    if (bDownload) {
        const QModelIndexList selected = m_ui.m_pCustomWGTree->GetSelectedIndexes();
        if (selected.isEmpty())
            return -1;
        row = selected.first().row();
    } else {
        if (!m_curIndex.isValid())
            return -1;
        row = m_curIndex.row();
    }
    if (row < 0 || row >= kFormats)
        return -1;
    // Starting from the cached record keeps what the form does not set. After a switch from parity
    // to XOR, for instance, the stored odd and even numbers remain, because only the active mode's
    // fields are copied below.
    m_stuEditParam = m_stuCustomWiegand[row];
    m_stuEditParam.IDCustomWiegand = row;
    m_stuEditParam.EnableCustomWiegand = 1;
    m_stuEditParam.NameCustomWiegand = m_ui.m_pCustomNameLineEdit->text().trimmed().toUtf8().toStdString();
    m_stuEditParam.TotalLength = Value(m_ui.m_pLengthLineEdit);
    m_stuEditParam.CheckType = m_ui.m_pVerifyModeComb->currentIndex();
    if (m_stuEditParam.CheckType == 0) {
        m_stuEditParam.OddBeginBit = Value(m_ui.m_pOddStartLineEdit);
        m_stuEditParam.OddLength = Value(m_ui.m_pOddLengthLineEdit);
        m_stuEditParam.EvenBeginBit = Value(m_ui.m_pEvenStartLineEdit);
        m_stuEditParam.EvenLength = Value(m_ui.m_pEvenLengthLineEdit);
    } else if (m_stuEditParam.CheckType == 1) {
        m_stuEditParam.XorBeginBit = Value(m_ui.m_pXorStartLineEdit);
        m_stuEditParam.XorPerLength = Value(m_ui.m_pXorLengthLineEdit);
        m_stuEditParam.XorTotalLength = Value(m_ui.m_pXorLengthSumLineEdit);
    }
    m_vecSelectedHost = m_ui.m_pSelectedHostWidget->GetSelectedHosts();
    m_stuEditParam.DeviceList = m_vecSelectedHost;
    std::vector<CustomWiegandOutputRuleStruct> rules;
    GetRulesFromEdits(rules);
    m_stuEditParam.OutputRules = rules;
    // Without hosts there is nothing to send, so the save button then only stores the record.
    const bool downloaded = bDownload && !m_stuEditParam.DeviceList.empty();
    // DownloadCustomWiegand takes no arguments and reads m_stuEditParam, so that member must be
    // complete before this call.
    if (downloaded)
        RunWithChaseDialog(this, &CCustomWiegandWidget::DownloadCustomWiegand, this, QString::fromLatin1(kLoadingGif),
                           QCoreApplication::translate("CWaitWatcher", "Loading..."));
    Viewhub::CInformationMgr* notices = TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance();
    if (!m_mgr.ModifyCustomWiegand(m_stuEditParam)) {
        notices->ShowInformationAtScreenRightBottom(tr("Save failed!"), this, false, false, false);
        return -1;
    }
    // The cache follows the store only after success; if storing fails, IsConfigChanged goes on
    // comparing with the old record and the edits still count as unsaved.
    m_stuCustomWiegand[row] = m_stuEditParam;
    // After a download the user is told its result by OnShowDownSatus, so this second message is
    // left out; a failure to store is reported in both cases.
    if (!downloaded)
        notices->ShowInformationAtScreenRightBottom(tr("Save succeeded."), this, false, false, false);
    return 0;
}

// Works on m_stuEditParam, filled by SaveConfig beforehand, and must not touch widgets, which
// belong to the page's thread.
void CCustomWiegandWidget::DownloadCustomWiegand()
{
    // On the pool thread: the result is queued to the page's thread and announced there.
    const int status = m_mgr.SetCustomWiegandRule(m_stuEditParam);
    PostToGui(this, [this, status] { emit SignalShowDownStatus(status); });
}

void CCustomWiegandWidget::OnShowDownSatus(int iStatus)
{
    // A status of 0 means all hosts took the format and 1 only some; any other value counts as a
    // complete failure.
    const QString text = iStatus == 0   ? tr("Download All succeeded.")
                         : iStatus == 1 ? tr("Download Part succeeded.")
                                        : tr("Download All failed!");
    TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance()->ShowInformationAtScreenRightBottom(
        text, this, false, false, false);
}

void CCustomWiegandWidget::OnSaveBtnClicked()
{
    SaveConfig(true);
}

// Runs when another format is picked. Unsaved edits bring up a question: an answer of 1 stores
// them under the row being left, without a download, while any other answer drops them as the new
// record is loaded. If storing fails, the tree returns to the old row so that the edits can be
// corrected.
void CCustomWiegandWidget::OnContrllerTreeItemChange(QModelIndex index)
{
    if (!index.isValid())
        return;
    // The order of the three conditions carries the logic: the question appears only when
    // something changed, and SaveConfig runs only after a yes.
    if (IsConfigChanged() &&
        TesselGUIToolkit::CWarningDlg::CheckMessageInfo(tr("Information"), tr("Save new settings?"), this) == 1 &&
        SaveConfig(false) != 0) {
        // Moving the tree back would signal another change and enter this method again, with the
        // same edits and the same question, so the connection is taken off for that one step.
        disconnect(m_ui.m_pCustomWGTree, &CTreeViewWidget::SignalCurrentIndexChanged, this,
                   &CCustomWiegandWidget::OnContrllerTreeItemChange);
        m_ui.m_pCustomWGTree->SetCurrentIndex(m_curIndex);
        connect(m_ui.m_pCustomWGTree, &CTreeViewWidget::SignalCurrentIndexChanged, this,
                &CCustomWiegandWidget::OnContrllerTreeItemChange);
        return;
    }
    // m_curIndex may change only after the question and the save, which both still refer to the
    // row being left.
    m_curIndex = index;
    LoadCustomWiegand(index.row());
}

// Keeps the page's copy in step with the host list, as IsConfigChanged compares that copy.
void CCustomWiegandWidget::OnSelectHostChanged()
{
    m_vecSelectedHost = m_ui.m_pSelectedHostWidget->GetSelectedHosts();
}

// Lets the user choose the rules in a dialog; cancelling it leaves the list and the slots
// untouched.
void CCustomWiegandWidget::OnOutputRuleBtnClicked()
{
    COutputConfigWidget dialog(this);
    dialog.SetSelectedRules(m_vecOutputRule);
    if (dialog.exec() == QDialog::Accepted) {
        // The new list may be shorter: going from three rules to one would otherwise leave the
        // second and third slots on screen with no rule behind them.
        HideRuleSlots();
        dialog.GetSelectedRules(m_vecOutputRule);
        for (size_t i = 0; i < m_vecOutputRule.size(); ++i)
            ShowRuleSlot(static_cast<int>(i), m_vecOutputRule[i]);
        // Slots that have just come into use need ranges for the current mode and total. An empty
        // total changes nothing here.
        OnUpdateAllValidator(m_ui.m_pLengthLineEdit->text());
    }
    m_ui.m_pSelectedHostWidget->setFocus();
}

// Runs at each opening of the host dialog, so the choice list is filled anew from the device model
// as it stands then.
void CCustomWiegandWidget::InitHostModel()
{
    ConfigPageParts::FillDeviceChoiceModel(m_pHostItemModel, m_pDeviceModel, tr("All Devices"), false);
}

// Lets the user tick the hosts for this format. The choice only reaches the form here; it is
// stored and downloaded by SaveConfig.
void CCustomWiegandWidget::OnSelectHostBtnClicked()
{
    CDownLoadWidget dialog(this);
    InitHostModel();
    dialog.SetTitle(tr("Select Host"));
    dialog.SetModel(m_pHostItemModel);
    dialog.ExpandAll(QModelIndex());
    // Old ticks are reset before the current hosts are ticked, so the dialog opens with exactly
    // this format's choice; the other order would wipe it.
    dialog.ResetSelection(m_pHostItemModel);
    dialog.SetCheckedHosts(m_vecSelectedHost);
    dialog.ConnectDeviceItemSelected();
    if (dialog.exec() == QDialog::Accepted) {
        m_vecSelectedHost.clear();
        for (const std::string& guid : dialog.GetCheckedItems()) {
            // Only GUIDs the device model can find are kept, so a ticked entry that stands for no
            // device does not end up in the record.
            if (m_pDeviceModel->FindDeviceByDeviceGUID(guid))
                m_vecSelectedHost.push_back(guid);
        }
        m_ui.m_pSelectedHostWidget->SetHosts(m_vecSelectedHost);
    }
    m_ui.m_pSelectedHostWidget->setFocus();
}

} // namespace Doorward

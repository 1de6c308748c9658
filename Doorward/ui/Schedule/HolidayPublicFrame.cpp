/*
 * Builds and runs the form that edits one holiday group, either embedded in a page or as an add
 * dialog, and stores it through the holiday group manager. Both variants share the widgets made by
 * SetupUi, which each constructor calls first because the connections and translated texts after
 * it depend on it. The group last loaded or stored is held in m_holidayGroupData, while edits live
 * in the widgets and the table until Save checks and writes them and then renews that held copy.
 * Save reports its outcome as a result code, and each variant turns the refusals into its own
 * messages.
 */
#include "ui/Schedule/HolidayPublicFrame.h"

#include "controller/Schedule/HolidayDateCheck.h"
#include "logical/Schedule/HolidayGroupMgr.h"
#include "ui/Schedule/HolidayTableWidget.h"
#include "ui/Schedule/MarkTextEdit.h"
#include "ui/Schedule/ScheduleFormParts.h"

#include "TesselGUIToolkit/GuiUtil.h"
#include "TesselGUIToolkit/InformationDlg.h"
#include "TesselGUIToolkit/Label.h"
#include "TesselGUIToolkit/PushButton.h"
#include "TesselGUIToolkit/RegExpValidator.h"
#include "TesselGUIToolkit/ValidateLineEditEx.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QVBoxLayout>

namespace Doorward {

using TesselGUIToolkit::HolidayGroupPair;
using TesselGUIToolkit::stuHolidayData;

namespace {

// Looks texts up under the form's fixed context, unlike Tr, which uses the context handed to
// SetupUi. A text translated under only one of the two contexts shows untranslated through the
// other.
QString FormTr(const char* text)
{
    return QCoreApplication::translate("HolidayPublicFrame", text);
}

TesselGUIToolkit::CPushButton* FormButton(QWidget* parent, const char* name, const char* text, const char* icon)
{
    auto* button = ScheduleForm::IconButton(parent, name, FormTr(text), ScheduleForm::Icon("Icon", icon));
    button->setFixedWidth(105);
    return button;
}

TesselGUIToolkit::CLabel* FieldLabel(QWidget* parent, const char* name, const char* text, int height)
{
    auto* label = new TesselGUIToolkit::CLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->SetText(FormTr(text));
    // At least the form's size; wider where the translated text needs it.
    label->setMinimumSize(100, height);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

using ScheduleForm::HolidayGroups;
using ScheduleForm::Notice;

} // namespace

// The context pointer is kept, not copied, so it must outlive the form; both callers pass a string
// literal. It has to be set before the first Tr call below.
void CHolidayFrame::SetupUi(QWidget* host, const char* context)
{
    m_pContext = context;
    QVBoxLayout* outer = ScheduleForm::StartFrame(host, "HolidayPublicFrame", FormTr("Form"), QSize(789, 715), 6, -1);
    QVBoxLayout* box = ScheduleForm::AddGroupBox(host, outer, groupBox, 6);

    m_title = ScheduleForm::BuildTitleStrip(groupBox, "m_pTitleHoliday", "label", "m_pBtnSaveHoliday",
                                            FormTr("Property"), FormTr("Save"));
    box->addWidget(m_title.strip);

    m_names.nameLabel = FieldLabel(groupBox, "m_pLabelName", "Holiday Group", 25);
    m_names.name = ScheduleForm::AddFieldRow(
        box, m_names.nameLabel, new TesselGUIToolkit::CValidateLineEditEx(groupBox), "m_pTextGroupName", 25);
    m_names.markLabel = FieldLabel(groupBox, "m_pLabelMark", "Remark", 45);
    m_names.mark = ScheduleForm::AddFieldRow(box, m_names.markLabel, new CMarkTextEdit(groupBox), "m_pTextGroupMark",
                                             65, Qt::AlignTop);

    auto* listRow = new QHBoxLayout;
    label_2 = new TesselGUIToolkit::CLabel(groupBox);
    label_2->setObjectName(QStringLiteral("label_2"));
    label_2->SetText(FormTr("Holiday List"));
    label_2->setMinimumWidth(110);
    m_pBtnAddHoliday = FormButton(groupBox, "m_pBtnAddHoliday", "Add Holiday", "Add.png");
    m_pBtnPrePage = FormButton(groupBox, "m_pBtnPrePage", "Previous", "previous.png");
    m_pBtnNextPage = FormButton(groupBox, "m_pBtnNextPage", "Next", "next.png");
    listRow->addWidget(label_2);
    listRow->addStretch(1);
    listRow->addWidget(m_pBtnAddHoliday);
    listRow->addWidget(m_pBtnPrePage);
    listRow->addWidget(m_pBtnNextPage);
    box->addLayout(listRow);

    m_pHolidayTableView = new CHolidayTableWidget(groupBox);
    m_pHolidayTableView->setObjectName(QStringLiteral("m_pHolidayTableView"));
    m_pHolidayTableView->setFixedWidth(680);
    m_pHolidayTableView->setMinimumHeight(400);
    // The stretch of 1 gives the table the spare height of the box, while its width stays fixed at
    // the left edge.
    box->addWidget(m_pHolidayTableView, 1, Qt::AlignLeft);

    // These texts replace the ones FieldLabel set from the form's context with those of the
    // owner's context, and the colon is added apart from the translated text.
    m_names.nameLabel->SetText(Tr("Holiday Group"));
    m_names.nameLabel->SetPunctuation(QStringLiteral(":"));
    m_names.markLabel->SetText(Tr("Remark"));
    m_names.markLabel->SetPunctuation(QStringLiteral(":"));
}

QString CHolidayFrame::Tr(const char* text) const
{
    return QCoreApplication::translate(m_pContext, text);
}

// Loads a group as the new unedited state. The table is emptied before filling, so that rows of a
// longer group shown before do not remain. Only the first page is drawn here; the table then
// receives the whole list, which is what paging, counting and saving read.
void CHolidayFrame::SetHolidayGroupData(const HolidayGroupPair& data)
{
    m_names.name->setText(data.first.strName);
    m_names.mark->setPlainText(data.first.strRemark);
    m_pHolidayTableView->ResetTable();
    m_pHolidayTableView->ClearTable();
    for (int i = 0; i < qMin(data.second.size(), CHolidayTableWidget::kPageRows); ++i)
        m_pHolidayTableView->SetHolidayRow(i, QString::number(i + 1), data.second[i], true);
    m_pHolidayTableView->SetHolidayDatas(data.second);
    m_holidayGroupData = data;
}

void CHolidayFrame::SetDisableEdit(bool bDisable)
{
    m_pBtnAddHoliday->setDisabled(bDisable);
    m_title.save->setDisabled(bDisable);
    m_pBtnPrePage->setDisabled(bDisable);
    m_pBtnNextPage->setDisabled(bDisable);
    m_names.name->setDisabled(bDisable);
    m_names.mark->setDisabled(bDisable);
    // A group that cannot be saved cannot be edited either.
    m_pHolidayTableView->setDisabled(bDisable);
    m_pHolidayTableView->SetEditable(!bDisable);
    // Must come last: the calls above enable the paging and Add buttons without regard to the
    // list, and this narrows them to what its length and the current page permit. When editing is
    // disabled it is skipped, since it could enable them again.
    if (!bDisable)
        UpdatePageButtons();
}

// Treats the list as one page or two. Beyond one page exactly one of the paging buttons is on:
// Next on the first page, Previous otherwise. Call it after anything that changes the number of
// holidays or the page shown.
void CHolidayFrame::UpdatePageButtons()
{
    const int n = m_pHolidayTableView->GetHolidayDatas().size();
    if (n > CHolidayTableWidget::kPageRows) {
        m_pBtnPrePage->setEnabled(!m_pHolidayTableView->IsFirstPage());
        m_pBtnNextPage->setEnabled(m_pHolidayTableView->IsFirstPage());
    } else {
        m_pBtnPrePage->setEnabled(false);
        m_pBtnNextPage->setEnabled(false);
    }
    m_pBtnAddHoliday->setEnabled(n != CHolidayTableWidget::kMaxHolidays);
}

// Checks the limit itself instead of relying on the button state. At the limit the list stays as
// it is and the user gets a notice over noticeParent.
void CHolidayFrame::AddHoliday(QWidget* noticeParent)
{
    if (m_pHolidayTableView->GetHolidayDatas().size() < CHolidayTableWidget::kMaxHolidays) {
        m_pHolidayTableView->OnAddHoliday();
        UpdatePageButtons();
        return;
    }
    Notice(Tr("The maximum holiday per holiday group is 16. "), noticeParent);
}

// Checks run from name to dates before anything is written, so a refusal leaves the stored data
// untouched. Name and date refusals are only returned, for the caller to report; storage failures
// and success are announced here. nLine carries the position found by the date check, for the
// caller's message.
CHolidayFrame::SaveResult CHolidayFrame::Save(QWidget* noticeParent, int& nLine)
{
    // Trims the ends and folds inner white space, so "  Spring   Break " is checked and stored as
    // "Spring Break", and a name of blanks counts as empty.
    const QString name = m_names.name->text().simplified();
    if (name.isEmpty())
        return SaveResult::NameEmpty;
    CHolidayGroupMgr* mgr = HolidayGroups();
    // A stored group keeps its own name; a new one (or a renamed one) must take a free name.
    const bool ownName = !m_holidayGroupData.first.strGuid.isEmpty() && name == m_holidayGroupData.first.strName;
    // The manager is asked only when the name is not the group's own. A stored "Summer" saved
    // again as "Summer" skips the question; renamed to "Winter" it must pass it.
    if (!ownName && !mgr->IsNameUnique(name))
        return SaveResult::NameDuplicate;
    QVector<stuHolidayData> holidays = m_pHolidayTableView->GetHolidayDatas();
    nLine = 0;
    const int dates = JudgeHolidayDate(holidays, nLine);
    if (dates == -1)
        return SaveResult::DateReversed;
    if (dates == -2)
        return SaveResult::DateOverlap;

    // Both storage failures show the same notice; the returned code tells which step failed.
    const auto failed = [&](SaveResult result) {
        Notice(Tr("Saving failed, please check the database connection."), noticeParent);
        return result;
    };
    TesselGUIToolkit::stuHolidayGroup group = m_holidayGroupData.first;
    group.strName = name;
    // Line breaks in the remark are folded into single spaces too, so the stored remark is one
    // line.
    group.strRemark = m_names.mark->toPlainText().simplified();
    // A new group is stored in two steps: Add takes only the name and yields the GUID, then Modify
    // below writes the remark and holidays. If "Summer" is added but Modify fails, the next save
    // finds the GUID set and the name its own, so it skips the name question and Add and goes
    // straight to Modify.
    if (group.strGuid.isEmpty()) {
        const std::string guid = mgr->Add(name);
        QVariant found;
        if (guid.empty() || !mgr->FindByGuid(&found, guid))
            return failed(SaveResult::AddFailed);
        // The group exists from here on, under its name: a retry changes it.
        const HolidayGroupPair stored = found.value<HolidayGroupPair>();
        m_holidayGroupData.first.strGuid = stored.first.strGuid;
        m_holidayGroupData.first.nIndex = stored.first.nIndex;
        m_holidayGroupData.first.strName = stored.first.strName;
        group.strGuid = stored.first.strGuid;
        group.nIndex = stored.first.nIndex;
    }
    // Done after the add step, because a new group has no GUID before it. The list is a copy, so
    // the table does not see this change until it is handed the stored list.
    for (stuHolidayData& holiday : holidays)
        holiday.strGroupGuid = group.strGuid;
    if (!mgr->Modify(QVariant::fromValue(group), QVariant::fromValue(holidays)))
        return failed(SaveResult::ModifyFailed);

    // The stored group, with the GUIDs and numbers the new holidays were given, so that the
    // next save changes these holidays instead of replacing them.
    QVariant found;
    // Starts from what was just written, so a failed read-back still leaves the saved values as
    // the held state.
    HolidayGroupPair stored(group, holidays);
    if (mgr->FindByGuid(&found, group.strGuid.toStdString()))
        stored = found.value<HolidayGroupPair>();
    m_holidayGroupData = stored;
    m_pHolidayTableView->SetHolidayDatas(stored.second);
    Notice(Tr("Saving parameters succeeded."), noticeParent);
    return SaveResult::Saved;
}

// ---------------------------------------------------------------------------------------------

CHolidayPublicFrame::CHolidayPublicFrame(QWidget* parent) : QWidget(parent)
{
    SetupUi(this, "CHolidayPublicFrame");
    connect(m_pBtnAddHoliday, &QPushButton::clicked, this, &CHolidayPublicFrame::OnAddHoliday);
    connect(m_pBtnPrePage, &QPushButton::clicked, this, &CHolidayPublicFrame::OnPrePage);
    connect(m_pBtnNextPage, &QPushButton::clicked, this, &CHolidayPublicFrame::OnNextPage);
    connect(m_pHolidayTableView, &CHolidayTableWidget::SignalRemoveHoliday, this,
            &CHolidayPublicFrame::OnRemoveHoliday);
    connect(m_title.save, &QPushButton::clicked, this, &CHolidayPublicFrame::OnSaveHoliday);
    m_names.name->setValidator(new TesselGUIToolkit::CRegExpValidator(32, this));
    m_pHolidayTableView->SetDialogMode(false);
}

CHolidayPublicFrame::~CHolidayPublicFrame() = default;

// Gives the form as it stands, edits included, with name and remark normalised as in Save, so that
// differences in spacing alone do not look like edits. The group's nIndex is not filled in; the
// caller's value stays.
void CHolidayPublicFrame::GetCurHolidayGroupData(HolidayGroupPair& out)
{
    out.first.strGuid = m_holidayGroupData.first.strGuid;
    out.first.strName = m_names.name->text().simplified();
    out.first.strRemark = m_names.mark->toPlainText().simplified();
    out.second = m_pHolidayTableView->GetHolidayDatas();
}

// Drops unsaved edits by loading the held group again. The copy keeps the argument from being the
// same object that SetHolidayGroupData assigns to.
void CHolidayPublicFrame::ResetHolidayGroupData()
{
    const HolidayGroupPair kept = m_holidayGroupData;
    SetHolidayGroupData(kept);
}

void CHolidayPublicFrame::SetEnableEdit(bool bEnable)
{
    SetDisableEdit(!bEnable);
}

void CHolidayPublicFrame::OnSaveHoliday()
{
    int nLine = 0;
    m_eLastResult = Save(this, nLine);
    // A true return means the name refusal has been dealt with, leaving only the date results to
    // report below.
    if (ScheduleForm::NoticeNameRefused(m_eLastResult, m_pContext, this))
        return;
    switch (m_eLastResult) {
    case SaveResult::DateReversed:
        Notice(Tr("Start time cannot be later than the end time.") + QStringLiteral("(") + Tr("the line") +
                   QStringLiteral(" %1 ").arg(nLine) + QStringLiteral(")"),
               this);
        break;
    case SaveResult::DateOverlap:
        // For an overlap nLine packs two line numbers, one per byte: 517 is 2 * 256 + 5 and shows
        // as "2,5". For reversed dates it is shown whole, as a single line.
        Notice(Tr("Holiday cannot be duplicated.") + QStringLiteral("(") + Tr("the lines") +
                   QStringLiteral(" %1,%2 ").arg((nLine >> 8) & 0xff).arg(nLine & 0xff) + QStringLiteral(")"),
               this);
        break;
    // Success and storage failures need nothing here, as Save has already shown their notices.
    default:
        break;
    }
}

void CHolidayPublicFrame::OnAddHoliday()
{
    AddHoliday(this);
}

void CHolidayPublicFrame::OnNextPage()
{
    m_pHolidayTableView->OnNextHolidays();
    UpdatePageButtons();
}

void CHolidayPublicFrame::OnPrePage()
{
    m_pHolidayTableView->OnPreHolidays();
    UpdatePageButtons();
}

// A removal can shorten the list to a single page or bring it back under the limit, so paging and
// Add are both worked out again.
void CHolidayPublicFrame::OnRemoveHoliday()
{
    UpdatePageButtons();
}

// ---------------------------------------------------------------------------------------------

CHolidayGrpDialog::CHolidayGrpDialog(QWidget* parent) : TesselGUIToolkit::CBaseDialogWithBottom(parent)
{
    SetupUi(GetSetUpUiWidget(), "CHolidayGrpDialog");
    SetTitle(Tr("Add Holiday Group"));
    SetCloseBtnVisible(true);
    setFixedSize(740, 680);
    // The title strip with its Save button is only hidden, so the shared code can still use that
    // button; the dialog saves through its confirm button.
    m_title.strip->hide();
    m_names.name->setValidator(new TesselGUIToolkit::CRegExpValidator(32, this));
    connect(m_pBtnAddHoliday, &QPushButton::clicked, this, &CHolidayGrpDialog::OnAddHoliday);
    connect(m_pBtnPrePage, &QPushButton::clicked, this, &CHolidayGrpDialog::OnPrePage);
    connect(m_pBtnNextPage, &QPushButton::clicked, this, &CHolidayGrpDialog::OnNextPage);
    connect(m_pHolidayTableView, &CHolidayTableWidget::SignalRemoveHoliday, this, &CHolidayGrpDialog::OnRemoveHoliday);
    // Confirm must not close the dialog by itself. With this link removed, only OnSaveHoliday
    // calls accept, and only after a stored save, so a refused entry stays open for correction.
    disconnect(GetConfirmBtn(), &QAbstractButton::clicked, this, &CHolidayGrpDialog::accept);
    connect(GetConfirmBtn(), &QPushButton::clicked, this, &CHolidayGrpDialog::OnSaveHoliday);
    m_pHolidayTableView->SetDialogMode(true);
    UpdatePageButtons();
}

CHolidayGrpDialog::~CHolidayGrpDialog() = default;

void CHolidayGrpDialog::OnAddHoliday()
{
    AddHoliday(this);
}

void CHolidayGrpDialog::OnNextPage()
{
    m_pHolidayTableView->OnNextHolidays();
    UpdatePageButtons();
}

void CHolidayGrpDialog::OnPrePage()
{
    m_pHolidayTableView->OnPreHolidays();
    UpdatePageButtons();
}

void CHolidayGrpDialog::OnRemoveHoliday()
{
    UpdatePageButtons();
}

void CHolidayGrpDialog::OnSaveHoliday()
{
    int nLine = 0;
    QWidget* window = TesselGUIToolkit::GetIndependentWindow(this, nullptr);
    // Save's own notices use the window found above as parent, while the date refusals below use
    // the dialog.
    m_eLastResult = Save(window, nLine);
    if (ScheduleForm::TipNameRefused(m_eLastResult, m_pContext, m_names.name))
        return;
    switch (m_eLastResult) {
    case SaveResult::DateReversed:
        Notice(Tr("Start time cannot be later than the end time."), this);
        break;
    case SaveResult::DateOverlap:
        Notice(Tr("Holiday cannot be duplicated."), this);
        break;
    case SaveResult::Saved:
        accept();
        break;
    default:
        // The failure notice said why; the typed group stays for another try.
        break;
    }
}

} // namespace Doorward

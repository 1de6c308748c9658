/*
 * Builds and runs the week plan form, which a plain widget and a dialog share through
 * CWeekPlanFrame. SetupUi creates the controls, LoadWeekPlan fills them from a record, and Save
 * reads them back and stores them through the week plan manager. m_stuWeekData holds the record
 * last loaded or saved; its guid decides whether a save adds a row or modifies one. The two host
 * classes wire the buttons to the shared methods and differ mainly in how they react to the result
 * of a save: the widget stays as it is, while the dialog closes on success.
 */
#include "ui/Schedule/WeekPlanPublicFrame.h"

#include "logical/Schedule/WeekPlanMgr.h"
#include "ui/Schedule/ElidedButtonText.h"
#include "ui/Schedule/MarkTextEdit.h"
#include "ui/Schedule/ScheduleFormParts.h"

#include "TesselGUIToolkit/GuiUtil.h"
#include "TesselGUIToolkit/InformationDlg.h"
#include "TesselGUIToolkit/Label.h"
#include "TesselGUIToolkit/PushButton.h"
#include "TesselGUIToolkit/RegExpValidator.h"
#include "TesselGUIToolkit/ScheduleDayScene.h"
#include "TesselGUIToolkit/ScheduleFrame.h"
#include "TesselGUIToolkit/ValidateLineEditEx.h"
#include "TesselGUIToolkit/WarningDlg.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QPixmap>
#include <QVBoxLayout>

namespace Doorward {

namespace {

// Uses the form's own translation context, whichever class hosts the form; the host's context is
// applied separately at the end of SetupUi.
QString FormTr(const char* text)
{
    return QCoreApplication::translate("WeekPlanPublicFrame", text);
}

QString ObjectTr(const char* text)
{
    return QCoreApplication::translate("QObject", text);
}

TesselGUIToolkit::CPushButton* RowButton(QWidget* parent, const char* name, const char* text, const char* icon)
{
    auto* button = ScheduleForm::IconButton(parent, name, FormTr(text), ScheduleForm::Icon("Schedule", icon));
    button->setMinimumWidth(105);
    return button;
}

} // namespace

// Has to run before the other methods, which use the widgets and the context set here. Only the
// pointer to the context is kept, so the string must outlive the object; both hosts pass literals.
void CWeekPlanFrame::SetupUi(QWidget* host, const char* context)
{
    m_pContext = context;
    QVBoxLayout* outer = ScheduleForm::StartFrame(host, "WeekPlanPublicFrame", FormTr("Form"), QSize(893, 726), 0, 0);
    QVBoxLayout* box = ScheduleForm::AddGroupBox(host, outer, groupBox, 0);

    m_title = ScheduleForm::BuildTitleStrip(groupBox, "m_pTitleWeekPlan", "label_2", "m_pBtnSaveWeek",
                                            FormTr("Property"), FormTr("Save"));
    box->addWidget(m_title.strip);

    m_names.nameLabel = ScheduleForm::FieldLabel(groupBox, "m_pLabelName", FormTr("Week Plan Name"));
    m_names.name = ScheduleForm::AddFieldRow(box, m_names.nameLabel,
                                             new TesselGUIToolkit::CValidateLineEditEx(groupBox), "m_pTextWeekName", 0);
    m_names.name->setMinimumHeight(25);
    m_names.markLabel = ScheduleForm::FieldLabel(groupBox, "m_pLabelMark", FormTr("Remark"));
    m_names.mark =
        ScheduleForm::AddFieldRow(box, m_names.markLabel, new CMarkTextEdit(groupBox), "m_pTextWeekMark", 65);
    m_names.mark->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_names.mark->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    frame = new QFrame(groupBox);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    auto* area = new QVBoxLayout(frame);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->addSpacing(330);
    m_pBtnCopyToWeek = RowButton(frame, "m_pBtnCopyToWeek", "Copy to Week", "Copy.png");
    m_pBtnDelTime = RowButton(frame, "m_pBtnDelTime", "Delete Duration", "DeletePlan.png");
    m_pBtnClean = RowButton(frame, "m_pBtnClean", "Clear", "empty.png");
    buttons->addWidget(m_pBtnCopyToWeek);
    buttons->addWidget(m_pBtnDelTime);
    buttons->addWidget(m_pBtnClean);
    buttons->addStretch(1);
    area->addLayout(buttons);
    m_pTimeSchedule = new TesselGUIToolkit::ScheduleFrame(frame);
    m_pTimeSchedule->setObjectName(QStringLiteral("m_pTimeSchedule"));
    m_pTimeSchedule->setFixedSize(768, 390);
    // The controllers take at most this many segments a day, and nothing checks a week plan
    // again before it is downloaded.
    m_pTimeSchedule->SetMaxDaySegments(kMaxDaySegments);
    m_pTimeSchedule->setFrameShape(QFrame::StyledPanel);
    m_pTimeSchedule->setFrameShadow(QFrame::Raised);
    area->addWidget(m_pTimeSchedule);
    area->addStretch(1);
    box->addWidget(frame, 1);

    // The texts again in the owner's own context, as the owner shows them.
    auto tr = [context](const char* text) { return QCoreApplication::translate(context, text); };
    SetElidedButtonText(m_pBtnCopyToWeek, tr("Copy to Week"));
    SetElidedButtonText(m_pBtnDelTime, tr("Delete Duration"));
    SetElidedButtonText(m_pBtnClean, tr("Clear"));
    m_names.nameLabel->SetText(tr("Week Plan Name"));
    m_names.nameLabel->SetPunctuation(QStringLiteral(":"));
    m_names.markLabel->SetText(tr("Remark"));
    m_names.markLabel->SetPunctuation(QStringLiteral(":"));
}

// The copy and delete buttons are left out because they follow the selection through
// FollowSelection, not the edit state.
void CWeekPlanFrame::SetEnableEdit(bool enable)
{
    m_title.save->setEnabled(enable);
    m_names.name->setEnabled(enable);
    m_names.mark->setEnabled(enable);
    m_pBtnClean->setEnabled(enable);
    m_pTimeSchedule->setEnabled(enable);
    m_pTimeSchedule->SetEnableEdit(enable);
    m_pTimeSchedule->SetFilter(!enable);
}

// Shows a record and makes it the baseline for later saves. Indexes 1 and 2 are the built-in
// plans: their name and remark come from translated texts, so the strings in the record are not
// shown for them.
void CWeekPlanFrame::LoadWeekPlan(const TesselGUIToolkit::stuWeekData& data)
{
    const char* context = m_pContext;
    auto tr = [context](const char* text) { return QCoreApplication::translate(context, text); };
    if (data.nIndex == 1) {
        m_names.name->setText(tr("Enable Week Plan by Default"));
        m_names.mark->setPlainText(tr("Enabling week plan will take effect of all the card usage in one week, "
                                      "and cannot be edited and deleted."));
    } else if (data.nIndex == 2) {
        m_names.name->setText(tr("Disable Week Plan by Default"));
        m_names.mark->setPlainText(tr("The disabled week plan cannot be deleted. When disabled week plan is on, "
                                      "swiping card is invalid for the whole day."));
    } else {
        m_names.name->setText(data.strName);
        m_names.mark->setPlainText(data.strRemark);
    }
    // The selection is dropped before the new days arrive, so that it does not carry over from the
    // plan shown before.
    m_pTimeSchedule->SetNoSelected();
    SetEnableEdit(data.bEditable);
    QMap<int, std::vector<TesselGUIToolkit::ScheduleData>> days;
    // Rows are keyed from 0, the same numbering FillFromForm reads back.
    for (int i = 0; i < static_cast<int>(data.vecDays.size()); ++i)
        days.insert(i, data.vecDays[i].vecSchedule);
    m_pTimeSchedule->LoadScheduleTemplate(days);
    // The baseline keeps the record's own name, even where a translated text is shown in its
    // place. Save compares the typed name with it.
    m_stuWeekData = data;
}

// Combines what the user can edit, taken from the controls, with the identity of the loaded
// record. simplified() trims the ends and turns inner runs of white space into one blank, so "
// Day   shift " becomes "Day shift" and a remark loses its line breaks.
void CWeekPlanFrame::FillFromForm(TesselGUIToolkit::stuWeekData& out) const
{
    out.strName = m_names.name->text().simplified();
    out.strRemark = m_names.mark->toPlainText().simplified();
    out.strGuid = m_stuWeekData.strGuid;
    out.nIndex = m_stuWeekData.nIndex;
    out.bEditable = m_stuWeekData.bEditable;
    // The loop below indexes days 0 to 6 directly, so the vector needs exactly seven entries. Days
    // the editor does not return keep whatever out already held.
    if (out.vecDays.size() != 7)
        out.vecDays.resize(7);
    const auto days = m_pTimeSchedule->GetCurTemplateData();
    for (auto it = days.cbegin(); it != days.cend(); ++it) {
        // A row the record has no day for is not taken.
        if (it.key() < 0 || it.key() > 6)
            continue;
        TesselGUIToolkit::stuDayData& day = out.vecDays[static_cast<size_t>(it.key())];
        day.vecSchedule = it.value();
        // Number and name both count from 0, so the first row is stored as day 0 with the name
        // "Day 0".
        day.nDay = it.key();
        day.strDayName = QStringLiteral("Day %1").arg(it.key());
    }
}

// Checks the name, adds a row if the record has no guid yet, then writes the whole plan with
// Modify. The two name refusals return without a notice, leaving the host to show them in its own
// way; the other results are announced here.
CWeekPlanFrame::SaveResult CWeekPlanFrame::Save(bool alwaysCheckName, QWidget* noticeParent)
{
    const char* context = m_pContext;
    auto notice = [noticeParent, context](const char* text) {
        TesselGUIToolkit::CInformationDlg::ShowInformationAtScreenRightBottom(
            QCoreApplication::translate(context, text), noticeParent, false, false, false);
    };
    // Cleaned the same way as in FillFromForm, so the name that is checked is the name that gets
    // stored.
    const QString name = m_names.name->text().simplified();
    if (name.isEmpty())
        return SaveResult::NameEmpty;
    CWeekPlanMgr* mgr = ScheduleForm::WeekPlans();
    // A row this form stored itself (an add whose segments were refused) keeps its name.
    const bool ownRow = !m_stuWeekData.strGuid.isEmpty() && name == m_stuWeekData.strName;
    // A record without a guid, or one whose name was changed, must have a unique name. With a
    // stored row "Office", typing " Office " is cleaned to "Office", matches, and skips the check.
    if (((alwaysCheckName && m_stuWeekData.strGuid.isEmpty()) || !ownRow) && !mgr->IsNameUnique(name))
        return SaveResult::NameDuplicate;

    // The form is read into a separate copy, so that a failed save does not make unsaved segments
    // the new baseline.
    TesselGUIToolkit::stuWeekData attempt;
    FillFromForm(attempt);
    if (attempt.strGuid.isEmpty()) {
        // Add takes only the name; the remark and the segments reach the row through the Modify
        // below, so a new plan needs both calls to succeed.
        const std::string guid = mgr->Add(name);
        QVariant found;
        // The new row is read back because its index is needed as well as its guid. Without the
        // canConvert check, a foreign value would turn into a default record and its identity
        // would be copied below.
        if (guid.empty() || !mgr->FindByGuid(&found, guid) || !found.canConvert<TesselGUIToolkit::stuWeekData>()) {
            notice("Saving failed, please check the database connection.");
            return SaveResult::AddFailed;
        }
        // The new row exists from here on: keep its identity so that a retry modifies it
        // instead of adding a second one.
        const auto stored = found.value<TesselGUIToolkit::stuWeekData>();
        m_stuWeekData.strGuid = stored.strGuid;
        m_stuWeekData.nIndex = stored.nIndex;
        m_stuWeekData.strName = stored.strName;
        m_stuWeekData.bEditable = stored.bEditable;
        // The attempt was filled before the row existed, so it needs the new identity too; Modify
        // would otherwise be handed an empty guid.
        attempt.strGuid = stored.strGuid;
        attempt.nIndex = stored.nIndex;
        attempt.bEditable = stored.bEditable;
    }
    if (!mgr->Modify(QVariant::fromValue(attempt), QVariant())) {
        notice("Saving failed, please check the database connection.");
        return SaveResult::ModifyFailed;
    }
    // Moves the baseline to the saved state, which is what ResetWeekPlanData returns to from now
    // on.
    m_stuWeekData = attempt;
    notice("Saving parameters succeeded.");
    return SaveResult::Saved;
}

// Copies the selected day to the six others. With no day selected it only shows a message.
void CWeekPlanFrame::CopyToWeek(QWidget* parent)
{
    const int selected = m_pTimeSchedule->GetSelectedDay();
    if (selected == -1) {
        TesselGUIToolkit::CWarningDlg::ShowMessageInfo(
            ObjectTr("Information"), ObjectTr("Please select a template to copy."), parent, QPixmap());
        return;
    }
    // A day loaded with more segments than the controllers take keeps them, but copying it
    // would hand the excess to every other day: refuse the whole copy, leaving every day as it was.
    const TesselGUIToolkit::ScheduleDayScene* source = m_pTimeSchedule->GetDayScene(selected);
    // A day holding exactly the maximum is still copied; only a larger one is refused.
    if (source && source->GetTimeItems().size() > static_cast<size_t>(kMaxDaySegments)) {
        TesselGUIToolkit::CInformationDlg::ShowInformationAtScreenRightBottom(
            Tr("A day can hold at most %1 time segments.").arg(kMaxDaySegments), parent, false, false, false);
        return;
    }
    // GetSelectedDay counts from 0 but OnCheckdDay is given 1 to 7, hence the + 1: with day 2
    // selected, 3 is skipped and 1, 2 and 4 to 7 are passed on.
    for (int day = 1; day <= 7; ++day) {
        if (day != selected + 1)
            m_pTimeSchedule->OnCheckdDay(day);
    }
}

QString CWeekPlanFrame::Tr(const char* text) const
{
    return QCoreApplication::translate(m_pContext, text);
}

// Copy and delete need a selection to work on. Clear acts on the whole week, so its button is not
// touched.
void CWeekPlanFrame::FollowSelection(bool bSelected)
{
    m_pBtnCopyToWeek->setEnabled(bSelected);
    m_pBtnDelTime->setEnabled(bSelected);
}

// Only answers whether a day is selected, and tells the user if not. The deletion itself is
// started by the host, which emits its signal after a true result.
bool CWeekPlanFrame::CanDelete(QWidget* parent) const
{
    if (m_pTimeSchedule->GetSelectedDay() != -1)
        return true;
    TesselGUIToolkit::CWarningDlg::ShowMessageInfo(ObjectTr("Information"), ObjectTr("Please select a time duration"),
                                                   parent, QPixmap());
    return false;
}

// ---------------------------------------------------------------------------------------------

CWeekPlanPublicFrame::CWeekPlanPublicFrame(QWidget* parent) : QWidget(parent)
{
    // Comes first because the connections below need the widgets it creates.
    SetupUi(this, "CWeekPlanPublicFrame");
    // One signal is chained to another: emitting the host's signal makes the schedule emit its own
    // of the same name, so the host needs no direct call to delete.
    connect(this, &CWeekPlanPublicFrame::SignalDeleteSelectItem, m_pTimeSchedule,
            &TesselGUIToolkit::ScheduleFrame::SignalDeleteSelectItem);
    connect(m_pTimeSchedule, &TesselGUIToolkit::ScheduleFrame::SignalScenceSelected, this,
            &CWeekPlanPublicFrame::OnSelectScence);
    connect(m_pBtnCopyToWeek, &QPushButton::clicked, this, &CWeekPlanPublicFrame::OnCopyWeek);
    connect(m_pBtnDelTime, &QPushButton::clicked, this, &CWeekPlanPublicFrame::OnDelWeekTimeSec);
    connect(m_pBtnClean, &QPushButton::clicked, this, &CWeekPlanPublicFrame::OnEmptyWeekTimeSec);
    connect(m_title.save, &QPushButton::clicked, this, &CWeekPlanPublicFrame::OnSaveWeekPlan);
    m_names.name->setValidator(new TesselGUIToolkit::CRegExpValidator(32, this));
    // Nothing is selected yet; the first SignalScenceSelected that reports a selection turns both
    // buttons on.
    m_pBtnCopyToWeek->setEnabled(false);
    m_pBtnDelTime->setEnabled(false);
}

CWeekPlanPublicFrame::~CWeekPlanPublicFrame() = default;

void CWeekPlanPublicFrame::SetWeekPlanData(const TesselGUIToolkit::stuWeekData& data)
{
    LoadWeekPlan(data);
}

// Reads the form as it stands, including edits not yet saved.
void CWeekPlanPublicFrame::GetCurWeekPlanData(TesselGUIToolkit::stuWeekData& out) const
{
    FillFromForm(out);
}

// Discards edits by loading the baseline again. The copy keeps the argument separate from
// m_stuWeekData, which LoadWeekPlan overwrites.
void CWeekPlanPublicFrame::ResetWeekPlanData()
{
    const TesselGUIToolkit::stuWeekData kept = m_stuWeekData;
    SetWeekPlanData(kept);
}

// The result is stored before the notice is shown, so m_eLastResult already describes this save
// while the notice is up.
void CWeekPlanPublicFrame::OnSaveWeekPlan()
{
    m_eLastResult = Save(false, this);
    ScheduleForm::NoticeNameRefused(m_eLastResult, m_pContext, this);
}

void CWeekPlanPublicFrame::OnSelectScence(bool bSec)
{
    FollowSelection(bSec);
}

void CWeekPlanPublicFrame::OnCopyWeek()
{
    CopyToWeek(this);
}

void CWeekPlanPublicFrame::OnDelWeekTimeSec()
{
    if (CanDelete(this))
        emit SignalDeleteSelectItem();
}

// Only the editor is emptied. The stored plan and the baseline stay as they are until a save, so
// ResetWeekPlanData can bring the segments back.
void CWeekPlanPublicFrame::OnEmptyWeekTimeSec()
{
    m_pTimeSchedule->Clear();
}

// ---------------------------------------------------------------------------------------------

CWeekPlanDialog::CWeekPlanDialog(QWidget* parent) : TesselGUIToolkit::CBaseDialogWithBottom(parent)
{
    // The controls go into the base dialog's content widget rather than the dialog itself. Tr in
    // the next line already depends on the context set here.
    SetupUi(GetSetUpUiWidget(), "CWeekPlanDialog");
    SetTitle(Tr("Add Week Plan"));
    SetCloseBtnVisible(true);
    // The strip holds the form's save button, and in the dialog the confirm button does that job.
    m_title.strip->hide();
    // At least 740 x 680, and wide enough for the whole week editor, so no day is cut.
    setFixedSize(QSize(740, 680).expandedTo(sizeHint()));
    m_names.name->setValidator(new TesselGUIToolkit::CRegExpValidator(32, this));
    connect(this, &CWeekPlanDialog::SignalDeleteSelectItem, m_pTimeSchedule,
            &TesselGUIToolkit::ScheduleFrame::SignalDeleteSelectItem);
    connect(m_pTimeSchedule, &TesselGUIToolkit::ScheduleFrame::SignalScenceSelected, this,
            &CWeekPlanDialog::OnSelectScence);
    connect(m_pBtnCopyToWeek, &QPushButton::clicked, this, &CWeekPlanDialog::OnCopyWeek);
    connect(m_pBtnDelTime, &QPushButton::clicked, this, &CWeekPlanDialog::OnDelWeekTimeSec);
    connect(m_pBtnClean, &QPushButton::clicked, this, &CWeekPlanDialog::OnEmptyWeekTimeSec);
    // Without this the confirm button would close the dialog on each click, even when the save is
    // refused or fails. OnSaveWeekPlan calls accept itself after success.
    disconnect(GetConfirmBtn(), &QAbstractButton::clicked, this, &CWeekPlanDialog::accept);
    connect(GetConfirmBtn(), &QPushButton::clicked, this, &CWeekPlanDialog::OnSaveWeekPlan);
    // Starts from a default record; a caller can replace it through SetWeekPlanData before showing
    // the dialog.
    SetWeekPlanData(TesselGUIToolkit::stuWeekData());
    m_pBtnCopyToWeek->setEnabled(false);
    m_pBtnDelTime->setEnabled(false);
}

CWeekPlanDialog::~CWeekPlanDialog() = default;

void CWeekPlanDialog::SetWeekPlanData(const TesselGUIToolkit::stuWeekData& data)
{
    LoadWeekPlan(data);
}

// A refused name is shown at the name field and the dialog stays open, so the user can correct it
// and confirm again.
void CWeekPlanDialog::OnSaveWeekPlan()
{
    const SaveResult result = Save(true, TesselGUIToolkit::GetIndependentWindow(this, nullptr));
    if (ScheduleForm::TipNameRefused(result, m_pContext, m_names.name))
        return;
    if (result == SaveResult::Saved)
        accept();
    // Otherwise the save's notice said why; the typed week plan stays for another try.
}

void CWeekPlanDialog::OnSelectScence(bool bSec)
{
    FollowSelection(bSec);
}

void CWeekPlanDialog::OnCopyWeek()
{
    CopyToWeek(this);
}

// Same chain as in the widget: the check runs first, then the signal reaches the schedule through
// the connection made in the constructor.
void CWeekPlanDialog::OnDelWeekTimeSec()
{
    if (CanDelete(this))
        emit SignalDeleteSelectItem();
}

void CWeekPlanDialog::OnEmptyWeekTimeSec()
{
    m_pTimeSchedule->Clear();
}

} // namespace Doorward

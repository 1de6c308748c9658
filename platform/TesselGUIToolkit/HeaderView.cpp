/*
 * Draws a check box in chosen header sections and toggles it on a mouse press. Painting and hit
 * testing both ask IsCheckable and each work out the same 14-pixel square, 4 pixels in, so the two
 * must change together. States are kept in the header by logical section; a press flips one, may
 * write it to the model's rows and then emits the signal.
 */
#include "TesselGUIToolkit/HeaderView.h"

#include "TesselGUIToolkit/ItemDataRole.h"

#include <QAbstractItemModel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStyleOptionHeader>

namespace TesselGUIToolkit {

CHeaderView::CHeaderView(Qt::Orientation orientation, QWidget* parent) : QHeaderView(orientation, parent)
{
    // A queued connection can only carry the signal's argument when its type is registered; the
    // static does this once for all headers.
    static const int registered = qRegisterMetaType<Qt::CheckState>("Qt::CheckState");
    Q_UNUSED(registered);
    setSectionsClickable(true);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

CHeaderView::~CHeaderView() = default;

void CHeaderView::SetCheckable(int section, bool checkable)
{
    if (checkable)
        m_setCheckable.insert(section);
    else
        m_setCheckable.remove(section);
    viewport()->update();
}

bool CHeaderView::IsCheckable(int section) const
{
    if (m_setCheckable.contains(section))
        return true;
    // Either source is enough: a section whose model sets the header role stays checkable after
    // SetCheckable(section, false).
    return model() && model()->headerData(section, orientation(), HeaderCheckBoxRole).toBool();
}

void CHeaderView::SetCheckState(int section, Qt::CheckState state)
{
    // Changes the drawn state only; unlike a click, it emits no signal and writes no rows.
    m_mapState[section] = state;
    viewport()->update();
}

Qt::CheckState CHeaderView::GetCheckState(int section) const
{
    return m_mapState.value(section, Qt::Unchecked);
}

void CHeaderView::SetAutoCheckEnabled(bool enabled)
{
    m_bAutoCheck = enabled;
}
bool CHeaderView::IsAutoCheckEnabled() const
{
    return m_bAutoCheck;
}

QRect CHeaderView::CheckBoxRect(int section) const
{
    // The viewport position follows scrolling and moved sections. A section at 100 in a header 30
    // high gives a box at x 104, y (30 - 14) / 2 = 8.
    const int x = sectionViewportPosition(section);
    return QRect(x + 4, (height() - 14) / 2, 14, 14);
}

void CHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (!IsCheckable(logicalIndex)) {
        painter->save();
        QHeaderView::paintSection(painter, rect, logicalIndex);
        painter->restore();
        return;
    }
    // The title starts after the check box.
    QStyleOptionHeader header;
    initStyleOption(&header);
    header.rect = rect;
    header.section = logicalIndex;
    header.text = model() ? model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString() : QString();
    header.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    painter->save();
    // The background fills the whole section, and only the label is shifted. The box ends 4 + 14 =
    // 18 pixels in and the title starts at 22, which leaves a gap of 4.
    style()->drawControl(QStyle::CE_HeaderSection, &header, painter);
    header.rect = rect.adjusted(kCheckBoxSpace, 0, 0, 0);
    style()->drawControl(QStyle::CE_HeaderLabel, &header, painter);
    painter->restore();
    QStyleOptionButton option;
    option.rect = QRect(rect.x() + 4, rect.y() + (rect.height() - 14) / 2, 14, 14);
    option.state = QStyle::State_Enabled;
    const Qt::CheckState state = GetCheckState(logicalIndex);
    option.state |= state == Qt::Checked ? QStyle::State_On
                                         : (state == Qt::PartiallyChecked ? QStyle::State_NoChange : QStyle::State_Off);
    style()->drawControl(QStyle::CE_CheckBox, &option, painter);
}

void CHeaderView::mousePressEvent(QMouseEvent* event)
{
    const int section = logicalIndexAt(event->pos());
    // A press on the box is not passed to the base class, so it does not also start a press, move
    // or resize of the section. Outside any section logicalIndexAt gives -1, and the base class
    // handles the event.
    if (section >= 0 && IsCheckable(section) && CheckBoxRect(section).contains(event->pos())) {
        OnSectionClicked(section);
        event->accept();
        return;
    }
    QHeaderView::mousePressEvent(event);
}

void CHeaderView::OnSectionClicked(int section)
{
    // Unchecked and partially checked both go to checked; only checked goes to unchecked.
    const Qt::CheckState next = GetCheckState(section) == Qt::Checked ? Qt::Unchecked : Qt::Checked;
    SetCheckState(section, next);
    if (m_bAutoCheck && model()) {
        // Writes to column 0 whichever section was clicked, and goes through the top-level rows
        // only.
        for (int row = 0; row < model()->rowCount(); ++row)
            model()->setData(model()->index(row, 0), next, Qt::CheckStateRole);
    }
    // Sent last, so a directly connected slot runs after the header state and the rows have been
    // written.
    emit SignalHeadClicked(next);
}

} // namespace TesselGUIToolkit

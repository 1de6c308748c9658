#pragma once

#include <QMap>
#include <QPair>
#include <QPixmap>
#include <QWidget>

namespace Doorward {

// The picture that tells the operator what to present (finger, ID card, card) and how the
// step went; keyed by (step kind, step state).
class CSwingCardWidget : public QWidget {
    Q_OBJECT

public:
    explicit CSwingCardWidget(QWidget* parent = nullptr);

    void SetState(int kind, int state);
    int Kind() const { return m_nKind; }
    int State() const { return m_nState; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QMap<QPair<int, int>, QPixmap> m_mapPixmap;
    int m_nKind = 0;
    int m_nState = 2;
};

} // namespace Doorward

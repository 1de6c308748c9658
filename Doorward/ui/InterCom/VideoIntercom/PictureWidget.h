#pragma once

#include <QFrame>
#include <QString>

class QLabel;
class QToolButton;

namespace Doorward {

// One attachment of the notice composer: the file's name and a delete button. Deleting reports
// the attachment's key and closes the row.
class CPictureWidget : public QFrame {
    Q_OBJECT

public:
    explicit CPictureWidget(QWidget* parent = nullptr);
    ~CPictureWidget() override;

    void SetPicInfo(const QString& strName, int iIndex);
    int GetIndex() const { return m_iIndex; }

signals:
    void signalCloseWidget(int iIndex);

public slots:
    void OnSlotDelPic();

private:
    QLabel* m_plabelPicName = nullptr;
    QToolButton* m_pbtnDel = nullptr;
    int m_iIndex = 0;
};

} // namespace Doorward

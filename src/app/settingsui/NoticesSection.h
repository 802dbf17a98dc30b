#pragma once

#include "brand/OpenSourceNotices.h"

#include <QGroupBox>
#include <QList>

class QToolButton;

// "开源许可": one collapsed group per notice: its name, author and licence;
// expanded, its address (when it parses) and its whole text.
class NoticesSection : public QGroupBox {
    Q_OBJECT
public:
    explicit NoticesSection(const QList<OpenSourceNotice>& notices);

    // The expand button of a notice, by its id.
    QToolButton* toggle(const QString& id) const;
    // The body of a notice, by its id (hidden while collapsed).
    QWidget* body(const QString& id) const;
};

#pragma once
// What the evaluation window's parts build their controls with: a control named for the
// language files, a named push button.
#include <QPushButton>
#include <QString>

namespace Fensterbau {

template <typename T>
T *benannt(T *w, const char *name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

inline QPushButton *knopf(QWidget *eltern, const char *name, const QString &text)
{
    return benannt(new QPushButton(text, eltern), name);
}

} // namespace Fensterbau

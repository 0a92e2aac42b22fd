#include "platform/ton.h"

#include <QApplication>

namespace {
std::function<void(int, int)> &lauscher()
{
    static std::function<void(int, int)> l;
    return l;
}
} // namespace

namespace Ton {

void piepen(int hz, int ms)
{
    if (lauscher()) {
        lauscher()(hz, ms);
        return;
    }
    QApplication::beep();
}

void lauscherSetzen(std::function<void(int, int)> l)
{
    lauscher() = std::move(l);
}

} // namespace Ton

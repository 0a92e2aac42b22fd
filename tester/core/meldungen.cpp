/*
 * Keeps one replaceable function as the source of the log and asks it at every lookup.
 */
#include "tester/core/meldungen.h"

namespace {

std::function<MeldungsLog *()> &quelle()
{
    static std::function<MeldungsLog *()> q;
    return q;
}

} // namespace

void MeldungsLogAnmelden(std::function<MeldungsLog *()> q)
{
    quelle() = std::move(q);
}

MeldungsLog *meldungsLog()
{
    return quelle() ? quelle()() : nullptr;
}

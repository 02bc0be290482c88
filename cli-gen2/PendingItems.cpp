/*
 * Drains the process-wide set, starting again at its beginning because holders change it.
 */
#include "cli-gen2/PendingItems.h"

namespace ZUN::CLI {

QSet<PendingItems::Holder*> PendingItems::s_holders;

void PendingItems::makeEvery() {
    while (!s_holders.isEmpty())
        (*s_holders.constBegin())->makePendingItems();
}

} // namespace ZUN::CLI

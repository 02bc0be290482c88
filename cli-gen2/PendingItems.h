#pragma once

#include <QSet>

namespace ZUN::CLI {

// The command tree's items that are still to be made, process-wide. A group registers itself here
// while it holds pending items. The option rules of a command look at the options of every
// command, so a command has every pending item made before it reads them: a command knows this
// registry, not the groups.
class PendingItems {
public:
    // Something that holds items still to be made.
    class Holder {
    public:
        // Makes the items it holds; it has released itself from the registry when this returns.
        virtual void makePendingItems() = 0;

    protected:
        ~Holder() = default;
    };

    static void hold(Holder* holder) { s_holders.insert(holder); }
    static void release(Holder* holder) { s_holders.remove(holder); }
    // Makes every pending item, also those that the new items hold in turn.
    static void makeEvery();

private:
    static QSet<Holder*> s_holders;
};

} // namespace ZUN::CLI

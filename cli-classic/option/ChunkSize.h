#pragma once

#include "cli-classic/option/Option.h"

namespace ParseCommand {

// The default part size of multipart uploads, in bytes, from 5 MiB to 5 GiB.
class ChunkSize : public Option {
    Q_DECLARE_TR_FUNCTIONS(ChunkSize)
public:
    ChunkSize();

    void Get() override;
    void Set(QHash<int, QString> values) override;
};

} // namespace ParseCommand

#pragma once

#include "cli-classic/option/Option.h"

namespace ParseCommand {

// The folder where multipart uploads keep their temporary chunks.
class TmpChunkPath : public Option {
    Q_DECLARE_TR_FUNCTIONS(TmpChunkPath)
public:
    TmpChunkPath();

    void Get() override;
    void Set(QHash<int, QString> values) override;
};

} // namespace ParseCommand

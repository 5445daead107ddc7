#pragma once

#include "foundation/reply/TextData.h"

#include <variant>

namespace norvel {

/// How INFO blocks are read: as plain lines, or as service-status records.
enum class TTextMode { Operation, Information };

/// The four blocks of the block text.
enum class TBlockKind { Head, Data, Info, Text };

/// Builds the tree of a block-text reply from its markers and lines.
class TTextResult {
public:
    using TRoot = std::variant<TInformation, TMove>;

    explicit TTextResult(TTextMode mode);

    void OpenBlock(TBlockKind kind);
    /// Ends the innermost block. It is dropped when it is of another kind or its parent cannot hold it.
    void CloseBlock(TBlockKind kind);
    void AddLine(QStringView line);
    /// The root with the blocks that are complete.
    const TRoot& GetResult() const { return root_; }

private:
    /// A block whose close marker has not come yet.
    struct TOpenBlock {
        TBlockKind Kind;
        std::variant<THashString, QStringList, TOperate> Content;
    };

    void StoreInRoot(TOpenBlock block);

    TRoot root_;
    std::vector<TOpenBlock> open_;
};

} // namespace norvel

#pragma once

#include "foundation/model/TrainDoc.h"
#include "foundation/reply/Vocabulary.h"

#include <memory>

namespace norvel {

/// Builds the result model from the tags of a reply. Unknown elements are transparent.
class TNorikaeResult {
public:
    void StartElement(QStringView name, const TAttributes& attributes);
    void EndElement(QStringView name);
    void TextElement(QStringView name, const TAttributes& attributes, QStringView text);
    /// The document; null unless every element was closed by its own end tag and the root is a document.
    std::unique_ptr<TTrainDoc> TakeResult();

private:
    /// An element whose end tag has not come yet.
    struct TOpenElement {
        QString Name;
        const TObjectElement* Rules; ///< null for a transparent element
    };

    std::vector<TOpenElement> open_;
    std::vector<std::any> objects_; ///< the objects of the open elements that have one
    std::any root_;
    bool malformed_ = false;
};

} // namespace norvel

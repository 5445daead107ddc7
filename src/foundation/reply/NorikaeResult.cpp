#include "foundation/reply/NorikaeResult.h"

#include "foundation/reply/References.h"

namespace norvel {
namespace {

/// Far deeper than any real reply; bounds the memory that a hostile one can claim.
constexpr std::size_t kMaxDepth = 256;

/// Bus replies have no `trainDoc`; they get a successful document made around them.
template <class TBusReply>
std::unique_ptr<TTrainDoc> WrapBusReply(std::any& root, TOptional<TBusReply> TTrainDoc::*field) {
    auto* reply = std::any_cast<TBusReply>(&root);
    if (!reply)
        return nullptr;
    auto document = std::make_unique<TTrainDoc>();
    document->Status = "0";
    (*document).*field = std::move(*reply);
    return document;
}

} // namespace

QString TAttributes::operator[](QStringView name) const {
    QStringView value;
    for (const QStringView piece : tag_.tokenize(u' ')) {
        if (!piece.startsWith(name) || !piece.sliced(name.size()).startsWith('='))
            continue;
        const QStringView quoted = piece.sliced(name.size() + 1);
        const bool complete = quoted.size() >= 2 && quoted.startsWith('"') && quoted.endsWith('"');
        value = complete ? quoted.sliced(1).chopped(1) : QStringView();
    }
    return DecodeReferences(value);
}

void TNorikaeResult::StartElement(QStringView name, const TAttributes& attributes) {
    malformed_ = malformed_ || open_.size() == kMaxDepth;
    if (malformed_)
        return;
    const TObjectElement* rules = FindObjectElement(name);
    open_.push_back({name.toString(), rules});
    if (!rules)
        return;
    const std::any noParent;
    objects_.push_back(rules->Make(attributes, objects_.empty() ? noParent : objects_.back()));
}

void TNorikaeResult::EndElement(QStringView name) {
    malformed_ = malformed_ || open_.empty() || open_.back().Name != name;
    if (malformed_)
        return;
    const TObjectElement* rules = open_.back().Rules;
    open_.pop_back();
    if (!rules)
        return;

    std::any finished = std::move(objects_.back());
    objects_.pop_back();
    if (objects_.empty()) {
        root_ = std::move(finished);
        return;
    }
    for (const TAttachRule& attach : rules->Parents) {
        if (attach(objects_.back(), finished))
            break;
    }
}

void TNorikaeResult::TextElement(QStringView name, const TAttributes& attributes, QStringView text) {
    const std::vector<TTextRule>* rules = FindTextElement(name);
    if (malformed_ || objects_.empty() || !rules)
        return;
    for (const TTextRule& store : *rules) {
        if (store(objects_.back(), attributes, text))
            break;
    }
}

std::unique_ptr<TTrainDoc> TNorikaeResult::TakeResult() {
    std::any root = std::exchange(root_, {});
    if (malformed_ || !open_.empty())
        return nullptr;
    if (auto* document = std::any_cast<TTrainDoc>(&root))
        return std::make_unique<TTrainDoc>(std::move(*document));
    if (auto document = WrapBusReply(root, &TTrainDoc::BusInfo))
        return document;
    return WrapBusReply(root, &TTrainDoc::BusInfo2);
}

} // namespace norvel

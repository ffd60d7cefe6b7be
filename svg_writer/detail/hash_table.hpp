// A hash table of the library's own, for the ids a document has written: the
// standard's unordered containers cost every program that includes the
// library more to compile than this whole table, and take a node for each id.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace svg::detail {

/// The slots of a hash table: a power of two of them, at most three quarters
/// used, each holding the hash of an entry and its place. Apart from the
/// entries, so that every table shares one copy of this code and of its vector.
class HashSlots {
protected:
    struct Slot {
        std::size_t hash;
        std::size_t place;  // 1 + the entry's index; 0 for a free slot
    };

    static constexpr std::size_t no_slot = ~std::size_t(0);

    std::size_t mask() const { return slots_.size() - 1; }

    /// Makes room, when it is needed, for one entry more than count.
    void makeRoom(std::size_t count) {
        if ((count + 1) * 4 > slots_.size() * 3) grow();
    }

    /// Gives the entry of that hash, at place, the first free slot of its probe.
    void take(std::size_t hash, std::size_t place) {
        std::size_t at = hash & mask();
        while (slots_[at].place != 0) at = (at + 1) & mask();
        slots_[at] = Slot{hash, place};
    }

    /// Tells the entry of that hash at place that it is now at new_place.
    void relocate(std::size_t hash, std::size_t place, std::size_t new_place) {
        std::size_t at = hash & mask();
        while (slots_[at].place != place) at = (at + 1) & mask();
        slots_[at].place = new_place;
    }

    /// Frees a slot and moves back, into the gap, the slots after it whose
    /// probe passed it, so that no search stops short of its entry.
    void freeSlot(std::size_t hole) {
        for (std::size_t next = (hole + 1) & mask(); slots_[next].place != 0; next = (next + 1) & mask()) {
            std::size_t const home = slots_[next].hash & mask();
            if (((next - home) & mask()) >= ((next - hole) & mask())) {
                slots_[hole] = slots_[next];
                hole = next;
            }
        }
        slots_[hole] = Slot{0, 0};
    }

    std::vector<Slot> slots_;

private:
    void grow() {
        std::vector<Slot> const old = std::move(slots_);
        slots_.assign(old.empty() ? 16 : old.size() * 2, Slot{0, 0});
        for (Slot const& slot : old)
            if (slot.place != 0) take(slot.hash, slot.place);
    }
};

/// Open addressing with linear probing. The entries are kept in one vector,
/// in the order added (an erase moves the last one into the hole), and their
/// slots in HashSlots. Keys tells the key of an entry (keyOf), the hash of a
/// key (hashOf) and whether an entry has a key (matches).
template <typename Entry, typename Keys>
class HashTable : private HashSlots {
public:
    /// The entry of that key, or end().
    template <typename Key>
    Entry const* find(Key const& key) const {
        std::size_t const at = slotOf(key, Keys::hashOf(key));
        return at == no_slot ? end() : &entries_[slots_[at].place - 1];
    }

    Entry const* end() const { return nullptr; }

    template <typename Key>
    std::size_t count(Key const& key) const {
        return find(key) != end() ? 1 : 0;
    }

    std::size_t size() const { return entries_.size(); }

    /// Adds entry unless one of its key is there; returns the entry kept and whether it is the new one.
    std::pair<Entry const*, bool> insert(Entry entry) {
        std::size_t const hash = Keys::hashOf(Keys::keyOf(entry));
        std::size_t const found = slotOf(Keys::keyOf(entry), hash);
        if (found != no_slot) return {&entries_[slots_[found].place - 1], false};
        makeRoom(entries_.size());
        entries_.push_back(std::move(entry));
        take(hash, entries_.size());
        return {&entries_.back(), true};
    }

    template <typename... Arguments>
    std::pair<Entry const*, bool> emplace(Arguments&&... arguments) {
        return insert(Entry{std::forward<Arguments>(arguments)...});
    }

    /// Removes the entry of that key; returns how many were removed.
    template <typename Key>
    std::size_t erase(Key const& key) {
        std::size_t const at = slotOf(key, Keys::hashOf(key));
        if (at == no_slot) return 0;
        std::size_t const place = slots_[at].place;
        freeSlot(at);
        if (place != entries_.size()) {
            // The last entry fills the hole: its slot is told its new place.
            Entry& last = entries_.back();
            relocate(Keys::hashOf(Keys::keyOf(last)), entries_.size(), place);
            entries_[place - 1] = std::move(last);
        }
        entries_.pop_back();
        return 1;
    }

private:
    template <typename Key>
    std::size_t slotOf(Key const& key, std::size_t hash) const {
        if (entries_.empty()) return no_slot;
        for (std::size_t at = hash & mask(); slots_[at].place != 0; at = (at + 1) & mask()) {
            Slot const& slot = slots_[at];
            if (slot.hash == hash && Keys::matches(entries_[slot.place - 1], key)) return at;
        }
        return no_slot;
    }

    std::vector<Entry> entries_;
};

/// Strings, looked up by any text.
struct StringKeys {
    static std::string_view keyOf(std::string const& entry) { return entry; }
    static std::size_t hashOf(std::string_view key) { return std::hash<std::string_view>()(key); }
    static bool matches(std::string const& entry, std::string_view key) { return entry == key; }
};

using StringSet = HashTable<std::string, StringKeys>;

}  // namespace svg::detail

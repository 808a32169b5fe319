#pragma once
// Generational slots behind BodyHandle and ColliderHandle. Box2D hands out raw pointers
// with no generations, so every handle goes through a slot table: a removed value bumps
// its slot's generation and the old handle stops matching, even once the slot is reused.

#include <cstdint>
#include <optional>
#include <vector>

namespace lumora {

template <class Handle, class Value>
class SlotTable {
public:
    Handle insert(Value value) {
        std::uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<std::uint32_t>(slots_.size());
            slots_.emplace_back();
        }
        Slot& slot = slots_[index];
        slot.value = std::move(value);
        return Handle{index, slot.generation};
    }

    Value* find(Handle handle) {
        Slot* slot = live_slot(*this, handle);
        return slot ? &*slot->value : nullptr;
    }
    const Value* find(Handle handle) const {
        const Slot* slot = live_slot(*this, handle);
        return slot ? &*slot->value : nullptr;
    }

    std::optional<Value> erase(Handle handle) {
        Slot* slot = live_slot(*this, handle);
        if (!slot) return std::nullopt;
        std::optional<Value> taken = std::move(slot->value);
        slot->value.reset();
        // Generation 0 is the null handle's: skip it when a slot's counter wraps.
        slot->generation = slot->generation == UINT32_MAX ? 1 : slot->generation + 1;
        free_.push_back(handle.index);
        return taken;
    }

private:
    struct Slot {
        std::uint32_t generation = 1;
        std::optional<Value> value;
    };

    // The slot a handle names while its value lives; shared by the const and mutable paths.
    template <class Table>
    static auto* live_slot(Table& table, Handle handle) {
        using SlotPointer = decltype(&table.slots_[0]);
        if (handle.index >= table.slots_.size()) return SlotPointer{nullptr};
        auto& slot = table.slots_[handle.index];
        return slot.value && slot.generation == handle.generation ? &slot : SlotPointer{nullptr};
    }

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;  // reused from the back
};

}  // namespace lumora

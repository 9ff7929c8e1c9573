#pragma once

#include "process/CProcessGroupInterface.h"

#include <cstdint>
#include <tuple>

//==============================================================================
/** Running a host request on the group: the call objects that hold a request and
    its arguments, and the executor that runs them inside the group lock (when
    asked) and turns whatever they throw into a status.
*/

/** A request ready to run: answers its status. */
class SGenFuncRetLong
{
public:
    virtual ~SGenFuncRetLong() = default;
    virtual int32_t Run() const = 0;
};

/** A group request (virtual or not) with its arguments, held by copy. Built on
    the stack of the routine that runs it.
*/
template <typename... Arguments>
class SNArgGroupFunc final : public SGenFuncRetLong
{
public:
    using Operation = int32_t (CProcessGroupInterface::*) (Arguments...);

    SNArgGroupFunc (CProcessGroupInterface& group, Operation operation, Arguments... arguments)
        : fGroup (group), fOperation (operation), fArguments (arguments...) {}

    int32_t Run() const override
    {
        return std::apply ([this] (auto... arguments) { return (fGroup.*fOperation) (arguments...); }, fArguments);
    }

private:
    CProcessGroupInterface& fGroup;
    Operation fOperation;
    std::tuple<Arguments...> fArguments;
};

using S0ArgGroupFunc = SNArgGroupFunc<>;
template <typename A1> using S1ArgGroupFunc = SNArgGroupFunc<A1>;
template <typename A1, typename A2> using S2ArgGroupFunc = SNArgGroupFunc<A1, A2>;
template <typename A1, typename A2, typename A3> using S3ArgGroupFunc = SNArgGroupFunc<A1, A2, A3>;
template <typename A1, typename A2, typename A3, typename A4> using S4ArgGroupFunc = SNArgGroupFunc<A1, A2, A3, A4>;
template <typename A1, typename A2, typename A3, typename A4, typename A5>
using S5ArgGroupFunc = SNArgGroupFunc<A1, A2, A3, A4, A5>;
template <typename A1, typename A2, typename A3, typename A4, typename A5, typename A6>
using S6ArgGroupFunc = SNArgGroupFunc<A1, A2, A3, A4, A5, A6>;

/** Runs `call` on `group`. With `lockFlag` set and a lock level other than 0, the
    call runs between the group's EnterGroupLock and LeaveGroupLock; the lock is
    left whatever the call throws. With `guardFlag` set, a CScopedRoutineGuard
    stands around the call. Answers the call's status, or -9006 for a lack of
    memory, a CEngineError's status, or -7401 for anything else thrown.
*/
int32_t ExecuteGroupFunc (CProcessGroupInterface& group, const SGenFuncRetLong& call, bool guardFlag, bool lockFlag) noexcept;

/** ExecuteGroupFunc with `lockFlag` set, and with it clear. */
int32_t ExecuteGroupFuncLocked (CProcessGroupInterface& group, const SGenFuncRetLong& call, bool guardFlag) noexcept;
int32_t ExecuteGroupFuncUnlocked (CProcessGroupInterface& group, const SGenFuncRetLong& call, bool guardFlag) noexcept;

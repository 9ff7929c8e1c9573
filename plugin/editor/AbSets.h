#pragma once

class JucePlugin;

//==============================================================================
/** The A/B comparison between two stored sets of settings.

    The buffers' names do not say which set they hold. On every switch the values
    of the set being left go into the buffer named after the set being entered, and
    the set being entered is loaded from the other buffer: while set A is active
    `A_Buf` holds set B, and while set B is active `B_Buf` holds set A. Saved states
    carry the buffers as they are, so this stays.

    Parameter changes go to the host as automation, as the editor's own do.
*/
class AbSets
{
public:
    /** Switches to set B (`toSetB`) or set A: the A/B parameter first, then each of
        the four other parameters is stored and replaced. The A/B value itself is
        stored but never loaded.
    */
    static void switchTo (JucePlugin& plugin, bool toSetB);

    /** Makes both sets hold the current values; no parameter changes and nothing
        goes to the host.
    */
    static void copyCurrentToBoth (JucePlugin& plugin);

    AbSets() = delete;
};

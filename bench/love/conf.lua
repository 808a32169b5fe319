-- The busy frame in LÖVE: only graphics and a window, made by main.lua at the size asked.
function love.conf(t)
    t.window = false
    t.modules.audio = false
    t.modules.sound = false
    t.modules.joystick = false
    t.modules.physics = false
    t.modules.touch = false
    t.modules.video = false
end

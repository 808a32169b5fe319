-- The busy frame of bench/frame_bench.cpp in LÖVE: 1,500 16 x 16 sprites from one sheet,
-- sorted by z every frame, drawn into a 256 x 240 canvas that is then drawn on the window
-- as large as it fits (3 times at 768 x 720, 4.5 times at 1920 x 1080, filling the window's
-- height), nearest, centred, and presented.
--
-- love bench/love WIDTH HEIGHT SECONDS prints "fps N" and the process's CPU time per frame
-- (every thread) after a second of warm-up.

local sprite_count = 1500
local frame_side = 16
local sheet_frames = 4

local function disc_sheet()
    local data = love.image.newImageData(frame_side * sheet_frames, frame_side)
    data:mapPixel(function(x, y)
        local dx = x % frame_side - 7.5
        local dy = y - 7.5
        local shade = (80 + 40 * math.floor(x / frame_side)) / 255
        local alpha = (dx * dx + dy * dy <= 56) and 1 or 0
        return shade, 200 / 255, 1 - shade, alpha
    end)
    return love.graphics.newImage(data)
end

local width, height, seconds
local sheet, quads, canvas, sprites, scale, origin_x, origin_y
local background = {0, 0, 0, 1}

local function load(args)
    width = tonumber(args[1]) or 768
    height = tonumber(args[2]) or 720
    seconds = tonumber(args[3]) or 3
    love.window.setMode(width, height, {vsync = 0, resizable = false})
    love.graphics.setDefaultFilter("nearest", "nearest")
    sheet = disc_sheet()
    quads = {}
    for f = 0, sheet_frames - 1 do
        quads[f] = love.graphics.newQuad(f * frame_side, 0, frame_side, frame_side,
                                         sheet:getDimensions())
    end
    canvas = love.graphics.newCanvas(256, 240)
    sprites = {}
    for i = 0, sprite_count - 1 do
        -- The same places as the engine's world (origin at the canvas centre, y up).
        local wx = (i * 37) % 256 - 128
        local wy = (i * 53) % 240 - 120
        sprites[i + 1] = {
            order = i, z = i % 7, quad = quads[i % sheet_frames],
            x = math.floor(wx + 128 - 8), y = math.floor(240 - (wy + 120) - 8),
        }
    end
    scale = math.min(width / 256, height / 240)
    origin_x = math.floor(width / 2 - 128 * scale)
    origin_y = math.floor(height / 2 - 120 * scale)
end

local function by_z(a, b)
    if a.z ~= b.z then return a.z < b.z end
    return a.order < b.order
end

local function draw_frame()
    -- A fresh list sorted every frame, as a world draw does.
    local list = {}
    for i = 1, sprite_count do list[i] = sprites[i] end
    table.sort(list, by_z)
    love.graphics.setCanvas(canvas)
    love.graphics.clear(background)
    for i = 1, sprite_count do
        local s = list[i]
        love.graphics.draw(sheet, s.quad, s.x, s.y)
    end
    love.graphics.setCanvas()
    love.graphics.clear(background)
    love.graphics.draw(canvas, origin_x, origin_y, 0, scale, scale)
    love.graphics.present()
end

function love.run()
    load(love.arg.parseGameArguments(arg))
    local warm_until = love.timer.getTime() + 1
    local start, frames, cpu_start
    return function()
        love.event.pump()
        for name in love.event.poll() do
            if name == "quit" then return 0 end
        end
        draw_frame()
        local now = love.timer.getTime()
        if not start then
            if now >= warm_until then start, frames, cpu_start = now, 0, os.clock() end
        else
            frames = frames + 1
            if now - start >= seconds then
                print(string.format("fps %.3f", frames / (now - start)))
                print(string.format("cpu_ms_per_frame %.3f", 1000 * (os.clock() - cpu_start) / frames))
                return 0
            end
        end
    end
end

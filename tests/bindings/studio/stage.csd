<?xml version="1.0" encoding="UTF-8"?>
<GameFile format="zant-scene" version="1">
  <PropertyGroup Type="Node" Name="stage" />
  <Node class="Node" name="stage">
    <Node class="Armature" armature="hero" name="hero" position="100,40" />
    <Node class="Layer" name="hud" visible="false" tag="7" />
  </Node>
  <Timeline duration="6">
    <Frame type="visible" frame="3" node="hud" visible="true" />
    <Frame type="event" frame="2" node="hero" event="shout" />
    <Frame type="event" frame="0" event="begin" />
  </Timeline>
</GameFile>
